/*
 * Forwards an event to the installed analytics service, or drops it without one.
 */
#include "platform/analytics.h"

#include "platform/registry.h"

namespace platform {

void LogEvent(std::string_view name, const AnalyticsParams& params) {
    if (auto& analytics = Services().analytics) analytics->LogEvent(name, params);
}

}  // namespace platform
