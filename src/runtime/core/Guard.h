#pragma once
// Runs one callback so that an error escaping it is dropped and the caller goes on with the
// next: a broken handler costs only its own work, never the rest of a frame. The dropped error
// is written on standard error.

#include <exception>

namespace rt {

/// Writes an error that escaped a callback on standard error.
void reportUncaught(const char* what);

/// Runs `fn`; an exception from it is dropped. Returns false when one was.
template <class Fn>
bool guarded(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& error) {
        reportUncaught(error.what());
    } catch (...) {
        reportUncaught("unknown error");
    }
    return false;
}

}  // namespace rt
