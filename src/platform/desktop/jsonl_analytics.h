#pragma once
// Analytics events as one JSON object a line in the profile's analytics.jsonl:
// {"name":"New_Game","parameters":{"language":"English"},"time":"2026-12-23T22:19:54Z"} (UTC). Each line
// is flushed as it is written; the file rotates at `maxBytes` as the log does (RotatingFile). Recording can be switched off (the setting "analytics.enabled").
#include <cstdint>
#include <filesystem>

#include "platform/analytics.h"
#include "platform/desktop/rotating_file.h"

namespace platform::desktop {

class JsonlAnalytics final : public Analytics {
  public:
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{10} * 1024 * 1024;
    explicit JsonlAnalytics(std::filesystem::path file, std::uintmax_t maxBytes = kMaxBytes);
    void LogEvent(std::string_view name, const AnalyticsParams& params) override;

  private:
    RotatingFile file_;
    bool said_ = false;  // a file that cannot be written is logged once, not at every event
};

}  // namespace platform::desktop
