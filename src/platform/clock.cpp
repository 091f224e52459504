#include "platform/clock.h"

#include "platform/registry.h"

namespace platform {

Clock& DeviceClock() {
    static ManualClock still;
    auto& clock = Services().clock;
    return clock ? *clock : still;
}

}  // namespace platform
