/*
 * Passes the callable to rt::guarded and returns its answer unchanged.
 */
#include "framework/UncaughtErrors.h"

#include "runtime/core/Guard.h"

bool UncaughtErrors::guard(const std::function<void()>& fn) {
    return rt::guarded(fn);
}
