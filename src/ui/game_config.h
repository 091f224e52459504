#pragma once
// The game configuration: advert unit ids and periods, what a rewarded video pays, and the ids of the
// game's store pages. Its JSON form uses the field names below; absent fields take their empty values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

struct Admob {
    std::string androidInterstitial;
    std::string iosInterstitial;
    std::string androidBanner;
    std::string iosBanner;
    std::string androidRewarded;
    std::string iosRewarded;
};

struct GameConfig {
    // What a configuration may say: periods up to 30 days, payouts up to a million; never below zero.
    static constexpr int kMaxPeriodSeconds = 30 * 24 * 3600;
    static constexpr int kMaxRewardAmount = 1'000'000;

    Admob admob;
    // Seconds between interstitial adverts.
    int adPeriod = 0;
    // Seconds between rewarded videos of one kind.
    int rewardedVideoPeriod = 0;
    // What a rewarded video pays by kind: entry 0 coins, entry 1 rubies. Always at least two entries.
    std::vector<int> rewardedVideoAmount = {0, 0};
    std::string androidPackageID;
    std::string iosAppID;
    std::string macAppID;
    std::string facebookPageID;

    // The record in `json`; none when it is not one: not a JSON object, a field of the wrong type, a number
    // outside its range (above), or fewer than two reward amounts. Then `why` says what was wrong.
    static std::optional<GameConfig> FromJson(std::string_view json, std::string* why = nullptr);
};

}  // namespace quiz
