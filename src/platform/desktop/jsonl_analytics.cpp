#include "platform/desktop/jsonl_analytics.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/clock.h"
#include "platform/log.h"

namespace platform::desktop {
namespace {
std::string UtcNow() {
    auto seconds = static_cast<std::time_t>(DeviceClock().NowUnixSeconds());
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}
}  // namespace

JsonlAnalytics::JsonlAnalytics(std::filesystem::path file, std::uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

JsonlAnalytics::~JsonlAnalytics() {
    if (out_ != nullptr) std::fclose(out_);
}

bool JsonlAnalytics::Open() {
    if (out_ != nullptr) return true;
    if (failed_) return false;
    out_ = std::fopen(file_.c_str(), "ab");
    if (out_ == nullptr) {
        failed_ = true;  // said once
        LogError("analytics: cannot write " + file_.string());
        return false;
    }
    std::error_code error;
    size_ = std::filesystem::file_size(file_, error);
    if (error) size_ = 0;
    return true;
}

void JsonlAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        std::visit([&, &key = key](const auto& v) { parameters[key] = v; }, value);
    line["parameters"] = std::move(parameters);
    line["time"] = UtcNow();
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    if (!Open()) return;
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        std::fclose(out_);
        out_ = nullptr;
        std::error_code error;
        std::filesystem::path older = file_;
        older += ".1";
        std::filesystem::rename(file_, older, error);
        if (error) LogError("analytics: cannot move " + file_.string() + " aside: " + error.message());
        if (!Open()) return;
    }
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
        LogError("analytics: an event was not written to " + file_.string());
        return;
    }
    size_ += text.size();
}

}  // namespace platform::desktop
