#pragma once
#include <array>
#include <string_view>

namespace quiz {

struct Const {
    // Coins staked per stake index; index 0 plays without a stake.
    static constexpr std::array<int, 7> BETS = {0, 100, 200, 500, 1000, 2000, 5000};
    // Rewarded-video kinds by kind index, which also indexes the configured reward amounts.
    static constexpr std::array<std::string_view, 3> rewardActionNames = {
        "rewarded_video_coin", "rewarded_video_ruby", "rewarded_video_continue"};
};

}  // namespace quiz
