#include "records/user_level.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/localization.h"
#include "platform/saturate.h"
#include "platform/store.h"
#include "platform/text_format.h"
#include "records/expert_levels.h"

namespace quiz {
namespace {
constexpr int kMaxInt = std::numeric_limits<int>::max();
}  // namespace

int UserLevel::GetUserLevel() {
    return platform::PrefsStore().GetInt("user_level", 1);
}
void UserLevel::SetUserLevel(int level) {
    platform::PrefsStore().SetInt("user_level", level);
}
int UserLevel::GetCurrentXP() {
    return platform::PrefsStore().GetInt("current_xp", 0);
}
void UserLevel::SetCurrentXP(int xp) {
    platform::PrefsStore().SetInt("current_xp", xp);
}

int UserLevel::GetNextLevelXP(int level) {
    float power = std::pow(1.5f, static_cast<float>(level) - 1.0f);
    // From level 49 on the need passes 2^31 - 1; it stays at the largest int instead of overflowing.
    constexpr int kMaxPower = kMaxInt / BASE_LEVEL_XP;
    if (!(power < static_cast<float>(kMaxPower))) return kMaxInt;
    return BASE_LEVEL_XP * static_cast<int>(power);
}

void UserLevel::AddXP(int addXp) {
    // One transaction, so that two copies of the game on one profile both count their experience.
    platform::Atomically([addXp] {
        int x = platform::SaturatingAdd(GetCurrentXP(), addXp);
        int level = GetUserLevel();
        int need = GetNextLevelXP(level);
        if (x < need) {
            SetCurrentXP(x);
            return;
        }
        int newLevel = platform::SaturatingAdd(level, 1);
        SetUserLevel(newLevel);
        ExpertLevels::UnlockForUserLevel(newLevel);
        SetCurrentXP(platform::SaturatingSub(x, need));
    });
}

int UserLevel::BadgeIndex(int level) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{level} - 1, 0, TOTAL_LEVEL - 1));
}

std::string UserLevel::LevelName(int level) {
    int a = BadgeIndex(level);
    if (a > 11) return platform::Translate(LevelNames[4]);
    return platform::FormatText(platform::Translate(LevelNames[static_cast<std::size_t>(a / 3)]),
                                {std::to_string(a % 3 + 1)});
}

float UserLevel::Progress() {
    int need = GetNextLevelXP(GetUserLevel());
    // Only a damaged level (0 or below) needs nothing; its bar shows full rather than dividing by zero.
    if (need <= 0) return 1;
    return static_cast<float>(GetCurrentXP()) / static_cast<float>(need);
}

void UserLevel::Refresh() {
    int level = GetUserLevel();
    auto badge = static_cast<std::size_t>(BadgeIndex(level));
    if (levelText != nullptr) levelText->SetText(LevelName(level));
    if (image != nullptr && badge < levelSprites.size()) image->SetSprite(levelSprites[badge]);
    if (progress != nullptr) progress->SetFillAmount(Progress());
}

}  // namespace quiz
