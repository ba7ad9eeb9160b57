/*
 * Draws bounded random numbers from libsodium, which is initialised once, on the first call.
 */
#include "runtime/platform/SecureRandom.h"

#include <sodium.h>

#include <stdexcept>

namespace rt {

std::uint32_t SecureRandom::uniform(std::uint32_t upperBound) {
    // The result is kept, so after a failed initialisation each later call throws as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    return randombytes_uniform(upperBound);
}

}  // namespace rt
