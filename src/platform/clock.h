#pragma once
// The device clock (wall time), separate from the engine's game time. Headless runs move it by script.
#include <cstdint>
#include <string>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch, UTC, with a fraction.
    virtual double NowUnixSeconds() const = 0;
    // Offset of the device's local time from UTC, in seconds, at the current time.
    virtual int LocalOffsetSeconds() const = 0;
};

// The installed clock; with none installed, a clock that stands still (the desktop installs the real one).
Clock& DeviceClock();

// A moment as ISO 8601 UTC text to the second: "2026-12-24T03:41:57Z".
std::string UtcText(std::int64_t unixSeconds);
// The device clock's now, so.
std::string DeviceUtcText();

// A clock that stands still until moved: tests and headless runs.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double unixSeconds = 1.8e9, int localOffset = 0)
        : now_(unixSeconds), offset_(localOffset) {}
    double NowUnixSeconds() const override { return now_; }
    int LocalOffsetSeconds() const override { return offset_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double unixSeconds) { now_ = unixSeconds; }

  private:
    double now_;
    int offset_;
};

}  // namespace platform
