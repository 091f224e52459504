#include "ui/game_config.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace quiz {
namespace {

using nlohmann::json;

struct Reader {
    const json& object;
    std::string error;

    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    static bool AsInt(const json& value, int& out) {
        if (!value.is_number_integer()) return false;
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
            return true;
        }
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    void String(const char* name, std::string& out) {
        auto it = object.find(name);
        if (it == object.end()) return;
        if (!it->is_string()) {
            Fail(std::string(name) + " is not a text");
            return;
        }
        out = it->get<std::string>();
    }
    void Int(const char* name, int& out) {
        auto it = object.find(name);
        if (it == object.end()) return;
        if (!AsInt(*it, out)) Fail(std::string(name) + " is not a whole number in range");
    }
};

}  // namespace

std::optional<GameConfig> GameConfig::FromJson(std::string_view text, std::string* why) {
    auto fail = [why](std::string message) -> std::optional<GameConfig> {
        if (why != nullptr) *why = std::move(message);
        return std::nullopt;
    };
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object()) return fail("not a JSON object");

    GameConfig config;
    config.rewardedVideoAmount.clear();
    Reader reader{root, {}};
    if (auto it = root.find("admob"); it != root.end()) {
        if (it->is_object()) {
            Reader admob{*it, {}};
            admob.String("androidInterstitial", config.admob.androidInterstitial);
            admob.String("iosInterstitial", config.admob.iosInterstitial);
            admob.String("androidBanner", config.admob.androidBanner);
            admob.String("iosBanner", config.admob.iosBanner);
            admob.String("androidRewarded", config.admob.androidRewarded);
            admob.String("iosRewarded", config.admob.iosRewarded);
            if (!admob.error.empty()) reader.Fail("admob." + admob.error);
        } else {
            reader.Fail("admob is not an object");
        }
    }
    reader.Int("adPeriod", config.adPeriod);
    reader.Int("rewardedVideoPeriod", config.rewardedVideoPeriod);
    if (auto it = root.find("rewardedVideoAmount"); it != root.end()) {
        if (it->is_array()) {
            for (auto& entry : *it) {
                int amount = 0;
                if (!Reader::AsInt(entry, amount)) {
                    reader.Fail("rewardedVideoAmount holds something other than whole numbers in range");
                    break;
                }
                config.rewardedVideoAmount.push_back(amount);
            }
        } else {
            reader.Fail("rewardedVideoAmount is not an array");
        }
    }
    reader.String("androidPackageID", config.androidPackageID);
    reader.String("iosAppID", config.iosAppID);
    reader.String("macAppID", config.macAppID);
    reader.String("facebookPageID", config.facebookPageID);
    if (!reader.error.empty()) return fail(reader.error);
    // The game reads the coin and the ruby amount by index.
    if (config.rewardedVideoAmount.size() < 2) return fail("rewardedVideoAmount has fewer than two entries");
    return config;
}

}  // namespace quiz
