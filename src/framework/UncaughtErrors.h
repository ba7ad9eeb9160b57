#pragma once
// Drops errors that escape a handler so that the run goes on, writing each on standard error.

#include <functional>

class UncaughtErrors {
  public:
    /// Runs `fn`; an exception from it is dropped. Returns false when one was.
    static bool guard(const std::function<void()>& fn);
};
