/*
 * Parses a configuration from JSON text and accepts or rejects it as a whole. FromJson reads the
 * fields through Reader, which leaves an absent field at its default and records an error instead
 * of stopping. Reading goes on after an error, and the record is returned only if none was noted
 * and there are enough reward amounts.
 */
#include "ui/game_config.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace quiz {
namespace {

using nlohmann::json;

// Holds the object by reference, so the parsed document must outlive the reader.
struct Reader {
    const json& object;
    std::string error;

    bool Fail(std::string message) {
        // The first error stays, so the reported reason is the earliest one in reading order.
        if (error.empty()) error = std::move(message);
        return false;
    }
    // A whole number in [0, max]; otherwise why not.
    static std::optional<std::string> AsCount(const json& value, int max, int& out) {
        // A number written as 5.0 is parsed as floating point and is refused too.
        if (!value.is_number_integer()) return "is not a whole number";
        // Large unsigned values are compared as unsigned: 18446744073709551615 read as a signed
        // number would come out negative. The signed branch handles numbers such as -5.
        bool inRange = value.is_number_unsigned()
                           ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                           : value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= std::int64_t{max};
        if (!inRange) return "is " + value.dump() + ", not within 0 to " + std::to_string(max);
        out = static_cast<int>(value.get<std::int64_t>());
        return std::nullopt;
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
    void Count(const char* name, int max, int& out) {
        auto it = object.find(name);
        if (it == object.end()) return;
        if (auto why = AsCount(*it, max, out)) Fail(std::string(name) + " " + *why);
    }
};

}  // namespace

std::optional<GameConfig> GameConfig::FromJson(std::string_view text, std::string* why) {
    auto fail = [why](std::string message) -> std::optional<GameConfig> {
        if (why != nullptr) *why = std::move(message);
        return std::nullopt;
    };
    // The last argument turns exceptions off; malformed text gives a discarded value, tested next.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object()) return fail("not a JSON object");

    GameConfig config;
    // Drops the two default zeros. Otherwise [100, 50] would become {0, 0, 100, 50}, and an absent
    // array would pass the size check below.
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
            // The nested reader knows only its own field names, so the prefix makes the path
            // complete, as in "admob.iosBanner is not a text".
            if (!admob.error.empty()) reader.Fail("admob." + admob.error);
        } else {
            reader.Fail("admob is not an object");
        }
    }
    reader.Count("adPeriod", kMaxPeriodSeconds, config.adPeriod);
    reader.Count("rewardedVideoPeriod", kMaxPeriodSeconds, config.rewardedVideoPeriod);
    if (auto it = root.find("rewardedVideoAmount"); it != root.end()) {
        if (it->is_array()) {
            for (std::size_t i = 0; i < it->size(); ++i) {
                int amount = 0;
                // For [100, -5] the reason reads "rewardedVideoAmount[1] is -5, not within 0 to
                // 1000000".
                if (auto why = Reader::AsCount((*it)[i], kMaxRewardAmount, amount)) {
                    reader.Fail("rewardedVideoAmount[" + std::to_string(i) + "] " + *why);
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
    // Tested before the size, because a bad entry also leaves the list short and its own reason
    // says more.
    if (!reader.error.empty()) return fail(reader.error);
    // The game reads the coin and the ruby amount by index.
    if (config.rewardedVideoAmount.size() < 2) return fail("rewardedVideoAmount has fewer than two entries");
    return config;
}

}  // namespace quiz
