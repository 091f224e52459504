#pragma once
// Analytics: custom events with a name and named parameters. With no service installed, events are
// dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A text literal is a std::string here, never a bool (C++20's converting constructor).
using AnalyticsValue = std::variant<std::int64_t, double, std::string, bool>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
};

// Sends through the installed analytics service.
void LogEvent(std::string_view name, const AnalyticsParams& params = {});

}  // namespace platform
