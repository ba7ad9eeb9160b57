#include "runtime/core/Guard.h"

#include <iostream>

namespace rt {

// Every build writes it: a dropped error that leaves the run stuck must say why somewhere.
void reportUncaught(const char* what) {
    std::cerr << "Uncaught error: " << what << std::endl;
}

}  // namespace rt
