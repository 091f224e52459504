#pragma once
// Analytics events as one JSON object a line in the profile's analytics.jsonl:
// {"name":"New_Game","parameters":{"language":"English"},"time":"2026-12-23T22:19:54Z"} (UTC). Each line
// is flushed as it is written; past `maxBytes` the file moves to analytics.jsonl.1 (replacing an older
// one) and a new file begins. Recording can be switched off (the setting "analytics.enabled").
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/analytics.h"

namespace platform::desktop {

class JsonlAnalytics final : public Analytics {
  public:
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{10} * 1024 * 1024;
    explicit JsonlAnalytics(std::filesystem::path file, std::uintmax_t maxBytes = kMaxBytes);
    ~JsonlAnalytics() override;
    JsonlAnalytics(const JsonlAnalytics&) = delete;
    JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;
    void LogEvent(std::string_view name, const AnalyticsParams& params) override;

  private:
    bool Open();
    std::filesystem::path file_;
    std::uintmax_t maxBytes_;
    std::FILE* out_ = nullptr;
    std::uintmax_t size_ = 0;
    bool failed_ = false;
};

}  // namespace platform::desktop
