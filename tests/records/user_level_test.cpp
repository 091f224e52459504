/*
 * Checks the level and experience arithmetic, what a level-up does to the stored experts, and the
 * badge component that displays the result. Level and XP are read and written through static calls
 * on the stored profile, so the tests that touch them build a ProfileHarness first. The badge
 * works by polling instead: it picks up the stored values when the engine steps, so a change shows
 * after the next Step.
 */
#include "records/user_level.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/engine.h"
#include "platform/localization.h"
#include "records/expert_levels.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// Gives a phrase back with a {0} for the caller to fill: "Bronze" becomes "Bronze {0}" and ends as
// "Bronze 1". "Master" has no placeholder because that rank is shown without a number.
struct PhraseBook final : platform::Localization {
    std::string Language() const override { return "English"; }
    void SetLanguage(std::string_view) override {}
    std::string Translate(std::string_view phrase) override {
        if (phrase == "Master") return "Master";
        return std::string(phrase) + " {0}";
    }
};

TEST(UserLevel, XpNeededPerLevelAndItsSaturation) {
    const int expected[] = {10, 10, 20, 30, 50, 70, 110, 170, 250, 380, 570, 860, 1290, 1940, 2910};
    // The need is ten times the whole part of 1.5^(level - 1): level 7 gives 11.39, cut to 11, so
    // 110.
    for (int level = 1; level <= 15; ++level)
        EXPECT_EQ(UserLevel::GetNextLevelXP(level), expected[level - 1]) << level;
    EXPECT_EQ(UserLevel::GetNextLevelXP(48), 1889248960);  // 1.5^47 in single precision: 188924896
    // Half as much again as level 48 would be about 2.83 billion, past the int range, so the need
    // stops at the largest int.
    EXPECT_EQ(UserLevel::GetNextLevelXP(49), kMaxInt);
    EXPECT_EQ(UserLevel::GetNextLevelXP(kMaxInt), kMaxInt);
}

struct XpCase {
    int level, xp, add;
    int newLevel, newXp;
};

class AddXp : public ::testing::TestWithParam<XpCase> {};

// The old level's need is taken off once. From level 1, 30 XP less 10 leaves 20, although level 2
// needs only 10; the next call starts from that surplus, so 20 + 1 - 10 gives level 3 with 11.
TEST_P(AddXp, GainsAtMostOneLevelAndKeepsTheSurplus) {
    support::ProfileHarness profile;
    const auto& c = GetParam();
    UserLevel::SetUserLevel(c.level);
    UserLevel::SetCurrentXP(c.xp);
    UserLevel::AddXP(c.add);
    EXPECT_EQ(UserLevel::GetUserLevel(), c.newLevel);
    EXPECT_EQ(UserLevel::GetCurrentXP(), c.newXp);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddXp,
                         ::testing::Values(XpCase{1, 0, 16, 2, 6},  // all fifteen answered
                                           XpCase{1, 9, 1, 2, 0}, XpCase{1, 0, 9, 1, 9},
                                           XpCase{1, 0, 30, 2, 20},  // one level per call
                                           XpCase{2, 20, 1, 3, 11}, XpCase{13, 1289, 1, 14, 0},
                                           XpCase{60, kMaxInt - 1, 5, 61, 0},  // XP and need both saturate
                                           XpCase{kMaxInt, kMaxInt, 1, kMaxInt, 0}));

// 19 + 1 meets level 3's need of 20 exactly. Level 4 then makes experts 0 to 3 due, and expert 3
// must stay at 2 rather than fall back to 1.
TEST(UserLevel, ALevelUpUnlocksTheExpertsDueAndKeepsTheOthers) {
    support::ProfileHarness profile;
    ExpertLevels::Set(3, 2);  // bought early, already upgraded
    UserLevel::SetUserLevel(3);
    UserLevel::SetCurrentXP(19);
    UserLevel::AddXP(1);
    ASSERT_EQ(UserLevel::GetUserLevel(), 4);
    const int expected[ExpertLevels::EXPERT_COUNT] = {1, 1, 1, 2, 0, 0, 0, 0, 0};
    for (int i = 0; i < ExpertLevels::EXPERT_COUNT; ++i) EXPECT_EQ(ExpertLevels::Get(i), expected[i]) << i;
    EXPECT_FALSE(profile.store().HasKey("expert_0_level"));  // already at its default level
}

TEST(UserLevel, LevelNamesAndBadges) {
    support::ProfileHarness profile;
    platform::Services().localization = std::make_shared<PhraseBook>();
    const std::pair<int, const char*> names[] = {{0, "Bronze 1"}, {1, "Bronze 1"}, {3, "Bronze 3"},
                                                 {4, "Silver 1"}, {9, "Gold 3"},   {12, "Diamond 3"},
                                                 {13, "Master"},  {40, "Master"}};
    for (auto [level, name] : names) EXPECT_EQ(UserLevel::LevelName(level), name) << level;
    EXPECT_EQ(UserLevel::BadgeIndex(1), 0);
    EXPECT_EQ(UserLevel::BadgeIndex(13), 12);
    // One less than the smallest int would overflow, so the lower bound has to apply before the
    // subtraction.
    EXPECT_EQ(UserLevel::BadgeIndex(std::numeric_limits<int>::min()), 0);
}

TEST(UserLevel, TheBadgeShowsTheStoredLevelFromTheNextFrame) {
    support::ProfileHarness profile;
    platform::Services().localization = std::make_shared<PhraseBook>();
    engine::Engine engine;
    auto& node = engine.root().AddChild("Badge");
    auto& badge = node.Add<UserLevel>();
    for (int i = 1; i <= 13; ++i) badge.levelSprites.push_back("badge_" + std::to_string(i));
    badge.image = &node.AddChild("Image").Add<engine::Image>();
    badge.progress = &node.AddChild("Progress").Add<engine::Image>();
    badge.levelText = &node.AddChild("Text").Add<engine::Text>();
    engine.Step(0.016);
    EXPECT_EQ(badge.levelText->text(), "Bronze 1");
    EXPECT_EQ(badge.image->sprite(), "badge_1");
    EXPECT_EQ(badge.progress->fillAmount(), 0);

    UserLevel::AddXP(30);  // level 2 with 20 of 10: the bar shows full
    engine.Step(0.016);
    EXPECT_EQ(badge.levelText->text(), "Bronze 2");
    EXPECT_EQ(badge.progress->fillAmount(), 1);

    // Level 20 lies beyond the thirteen sprites, so the index has to stop at the last one.
    UserLevel::SetUserLevel(20);
    UserLevel::SetCurrentXP(0);
    engine.Step(0.016);
    EXPECT_EQ(badge.levelText->text(), "Master");
    EXPECT_EQ(badge.image->sprite(), "badge_13");
}

}  // namespace
}  // namespace quiz
