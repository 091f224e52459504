/*
 * Reads the wall clock as fractional Unix seconds and the current zone offset through the C
 * library.
 */
#include "platform/desktop/system_clock.h"

#include <chrono>
#include <ctime>

namespace platform::desktop {

double SystemClock::NowUnixSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC, daylight saving included: 7200 for UTC+2.
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace platform::desktop
