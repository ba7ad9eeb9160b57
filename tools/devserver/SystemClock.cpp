/*
 * Reads the system clock as whole milliseconds since 1970, dropping any fraction.
 */
#include "SystemClock.h"

#include <chrono>

namespace devserver {

std::int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace devserver
