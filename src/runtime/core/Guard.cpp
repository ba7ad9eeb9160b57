/*
 * Writes the message to std::cerr, or does nothing when NDEBUG is defined.
 */
#include "runtime/core/Guard.h"

#include <iostream>

namespace rt {

void reportUncaught([[maybe_unused]] const char* what) {
#ifndef NDEBUG
    std::cerr << "Uncaught error: " << what << std::endl;
#endif
}

}  // namespace rt
