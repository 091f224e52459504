#pragma once
#include "platform/clock.h"

namespace platform::desktop {

// The computer's clock and its local time zone.
class SystemClock final : public Clock {
  public:
    double NowUnixSeconds() const override;
    int LocalOffsetSeconds() const override;
};

}  // namespace platform::desktop
