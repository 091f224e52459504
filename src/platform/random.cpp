/*
 * Picks the random source on each call; the static fallback continues its sequence between calls.
 */
#include "platform/random.h"

#include "platform/registry.h"

namespace platform {

Random& Rng() {
    static Random fallback;
    auto& random = Services().random;
    return random ? *random : fallback;
}

}  // namespace platform
