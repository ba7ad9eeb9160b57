#include "framework/Trace.h"

#include <iostream>

void trace(const std::string& line) {
    std::cout << line << std::endl;
}
