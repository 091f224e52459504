/*
 * Looks the service up in the registry on each call; callers must handle null.
 */
#include "platform/leaderboard.h"

#include "platform/registry.h"

namespace platform {

Leaderboard* Leaderboards() {
    return Services().leaderboard.get();
}

}  // namespace platform
