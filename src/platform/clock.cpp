/*
 * Chooses the clock that callers read and formats moments as UTC text.
 */
#include "platform/clock.h"

#include <ctime>

#include "platform/registry.h"

namespace platform {

Clock& DeviceClock() {
    // One shared fallback. The registry is asked on each call, so a clock installed later takes
    // over.
    static ManualClock still;
    auto& clock = Services().clock;
    return clock ? *clock : still;
}

std::string UtcText(std::int64_t unixSeconds) {
    auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return {text, length};
}

std::string DeviceUtcText() {
    // The cast drops the fraction, so 12.9 seconds is shown as second 12.
    return UtcText(static_cast<std::int64_t>(DeviceClock().NowUnixSeconds()));
}

}  // namespace platform
