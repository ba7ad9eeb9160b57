#include "framework/UncaughtErrors.h"

#include <exception>
#include <iostream>

namespace {
void report([[maybe_unused]] const char* what) {
#ifndef NDEBUG
    std::cerr << "Uncaught error: " << what << std::endl;
#endif
}
}  // namespace

bool UncaughtErrors::guard(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report("unknown error");
    }
    return false;
}
