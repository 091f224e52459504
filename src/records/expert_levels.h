#pragma once
// The stored levels of the nine experts, kept here below the expert screens because a player level-up
// unlocks experts for free. 0 is locked, 1 to 5 unlocked at that level.
#include <array>
#include <string>

namespace quiz {

struct ExpertLevels {
    static constexpr int EXPERT_COUNT = 9;
    // The level of each expert before anything is stored: the first one comes unlocked.
    static constexpr std::array<int, EXPERT_COUNT> DefaultExpertLevels = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    // The player level at which each expert unlocks for free.
    static constexpr std::array<int, EXPERT_COUNT> ExpertUnlockAtUserLevels = {1, 2, 4, 6, 8, 10, 12, 14, 17};

    // "expert_<index>_level".
    static std::string Key(int index);
    // The stored level, else the default; 0 for an index outside the roster.
    static int Get(int index);
    static void Set(int index, int level);
    // Every locked expert whose unlock level is at most `userLevel` goes to level 1.
    static void UnlockForUserLevel(int userLevel);
};

}  // namespace quiz
