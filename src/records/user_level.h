#pragma once
// The player's level and experience, and the level badge. Levels have no upper bound; past the badge
// table every level is a Master, and the XP needed to leave a level saturates at the largest 32-bit value.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/widgets.h"

namespace quiz {

class UserLevel : public engine::Behaviour {
  public:
    static constexpr std::array<std::string_view, 5> LevelNames = {"Bronze", "Silver", "Gold", "Diamond",
                                                                   "Master"};
    // Distinct badges, levels 1 to 13; it bounds the display only.
    static constexpr int TOTAL_LEVEL = 13;
    static constexpr int BASE_LEVEL_XP = 10;

    static int GetUserLevel();  // "user_level", default 1
    static void SetUserLevel(int level);
    static int GetCurrentXP();  // "current_xp", default 0
    static void SetCurrentXP(int xp);
    // BASE_LEVEL_XP × trunc(1.5^(level − 1)) with the power in single precision: 10, 10, 20, 30, 50, …
    static int GetNextLevelXP(int level);
    // Adds experience and gains at most one level; the surplus stays for the next call. A level-up
    // unlocks the experts due at the new level.
    static void AddXP(int addXp);

    // The badge of a level: 0 for level 1 up to TOTAL_LEVEL − 1 for level 13 and above.
    static int BadgeIndex(int level);
    // "Bronze 1" … "Diamond 3" from the translated format phrases, then the translated "Master".
    static std::string LevelName(int level);
    // Current XP over the need of the current level (not limited to 0..1).
    static float Progress();

    // The badge, refreshed every frame from the store (a level-up shows on the next frame). Set on the
    // screen: the thirteen badge sprites and the widgets, any of which may be left out.
    std::vector<std::string> levelSprites;
    engine::Image* image = nullptr;
    engine::Image* progress = nullptr;  // a fill bar
    engine::Text* levelText = nullptr;

    void Start() override { Refresh(); }
    void Update(float) override { Refresh(); }
    void Refresh();
};

}  // namespace quiz
