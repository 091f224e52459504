/*
 * Turns an event into one line of JSON and appends it to a rotating file. Keys keep the order they
 * are set in, so a line reads name, parameters, time.
 */
#include "platform/desktop/jsonl_analytics.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/clock.h"
#include "platform/log.h"

namespace platform::desktop {

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file), maxBytes) {}

void JsonlAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        std::visit([&, &key = key](const auto& v) { parameters[key] = v; }, value);
    line["parameters"] = std::move(parameters);
    line["time"] = DeviceUtcText();
    // Indent -1 keeps the object on one line, and invalid UTF-8 is replaced instead of making
    // dump() throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    if (file_.Append(text)) return;
    // Later events still try to append; only the log line is held back.
    if (!said_) LogError("analytics: an event was not written to " + file_.path().string());
    said_ = true;
}

}  // namespace platform::desktop
