#include "platform/clock.h"

#include <chrono>
#include <ctime>

#include "platform/registry.h"

namespace platform {
namespace {
class SystemClock final : public Clock {
  public:
    double NowUnixSeconds() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    int LocalOffsetSeconds() const override {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return static_cast<int>(local.tm_gmtoff);
    }
};
}  // namespace

Clock& DeviceClock() {
    static SystemClock system;
    auto& clock = Services().clock;
    return clock ? *clock : system;
}

}  // namespace platform
