// The expert roster and its stored levels, the sprite registry, and how an expert answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "experts/expert_answer_dialog.h"
#include "experts/expert_manager.h"
#include "experts/sprite_controller.h"
#include "records/user_level.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

// One row of the expected roster: the number of skills, and the sum of their strengths at each
// level.
struct RosterCase {
    int index;
    const char* name;
    std::size_t skills;
    std::array<int, 5> stars;  // at levels 1 to 5
};

TEST(ExpertRoster, EachExpertHasItsNameItsSkillsAndItsStarsAtEveryLevel) {
    support::ProfileHarness profile;
    const RosterCase cases[] = {
        {0, "Tamsin Vale", 3, {2, 4, 6, 8, 11}},       {1, "Oskar Prendel", 3, {3, 5, 7, 9, 12}},
        {2, "Jorund Maddox", 4, {3, 5, 7, 10, 13}},    {3, "Ilse Marrow", 4, {3, 5, 8, 11, 13}},
        {4, "Yara Hollis", 4, {3, 5, 8, 11, 14}},      {5, "Cedric Omberly", 4, {4, 7, 10, 13, 15}},
        {6, "Nell Quarrington", 4, {4, 7, 9, 12, 14}}, {7, "Teodor Blaise", 4, {4, 7, 10, 13, 15}},
        {8, "Rufus Penhallow", 4, {5, 7, 11, 13, 16}},
    };
    ASSERT_EQ(ExpertManager::GetExperts().size(), 9u);
    EXPECT_EQ(&ExpertManager::GetExperts(), &ExpertManager::GetExperts()) << "built once";
    for (const RosterCase& c : cases) {
        const ExpertInfo& expert = ExpertManager::GetExpert(c.index);
        EXPECT_EQ(expert.index, c.index);
        EXPECT_EQ(expert.name, c.name);
        ASSERT_EQ(expert.skills.size(), c.skills) << c.name;
        // skillLevel holds one strength for each level from 1 to 5, so entry 4 is the strength at
        // the top level, and the maximum must agree with it.
        for (const Skill& skill : expert.skills) EXPECT_EQ(skill.maxLevel, skill.skillLevel[4]) << c.name;
        for (int level = 1; level <= 5; ++level) {
            ExpertManager::SetExpertLevel(c.index, level);
            // GetTotalStar takes the expert's stored level, so the level is set first. Tamsin Vale
            // at level 2 has 2 + 1 + 1 = 4 stars, the second number in her row.
            EXPECT_EQ(ExpertManager::GetTotalStar(c.index), c.stars[static_cast<std::size_t>(level - 1)])
                << c.name << " at level " << level;
        }
        ExpertManager::SetExpertLevel(c.index, 0);
        EXPECT_EQ(ExpertManager::GetTotalStar(c.index), 0) << "locked";
    }
    EXPECT_EQ(ExpertManager::ExpertPrices[8][0], 12);
    EXPECT_EQ(ExpertManager::GetExpert(9).index, -1) << "outside the roster: an empty expert";
    EXPECT_TRUE(profile.log->Contains("no expert 9"));
}

TEST(ExpertRoster, AFreshProfileHasOnlyTheFirstExpertAndALevelUpUnlocksEveryExpertItReaches) {
    support::ProfileHarness profile;
    EXPECT_EQ(ExpertManager::GetExpertLevel(0), 1);
    EXPECT_EQ(ExpertManager::GetTotalStar(0), 2);
    EXPECT_EQ(ExpertManager::GetExpertLevel(8), 0);
    EXPECT_EQ(ExpertManager::GetTotalStar(8), 0);
    // Level 3, one point short of level 4: experts 1 and 2 unlock together; one bought and upgraded
    // before keeps its level, and one further on stays locked.
    UserLevel::SetUserLevel(3);
    UserLevel::SetCurrentXP(UserLevel::GetNextLevelXP(3) - 1);
    // Above 1 on purpose: a level-up that simply wrote level 1 to unlocked experts would show
    // here.
    ExpertManager::SetExpertLevel(5, 3);
    UserLevel::AddXP(1);
    EXPECT_EQ(UserLevel::GetUserLevel(), 4);
    EXPECT_EQ(ExpertManager::GetExpertLevel(1), 1);
    EXPECT_EQ(ExpertManager::GetExpertLevel(2), 1);
    EXPECT_EQ(ExpertManager::GetExpertLevel(3), 0);
    EXPECT_EQ(ExpertManager::GetExpertLevel(5), 3);
}

TEST(ExpertRoster, AnExpertShowsTheSkillsItHasAtItsLevel) {
    const ExpertInfo& ilse = ExpertManager::GetExpert(3);  // Sport is 0 until level 3
    // Reduces the skills to their types, in order, so that whole lists can be compared.
    auto kinds = [](const std::vector<Skill>& skills) {
        std::vector<ExpertSkill> out;
        for (const Skill& s : skills) out.push_back(s.skillType);
        return out;
    };
    using K = ExpertSkill;
    EXPECT_EQ(kinds(ExpertManager::ShownSkills(ilse, 0)), (std::vector{K::Art_Literature, K::Media_Cinema}))
        << "locked: the skills of level 1";
    // One more than at level 1: LifeStyle has gained its first star, while Sport is still 0 and
    // stays out.
    EXPECT_EQ(kinds(ExpertManager::ShownSkills(ilse, 2)),
              (std::vector{K::Art_Literature, K::Media_Cinema, K::LifeStyle}));
    EXPECT_EQ(ExpertManager::ShownSkills(ilse, 5).size(), 4u);
}

TEST(SpriteRegistry, ReadsBothListsAndKeepsTheDefaultForAListOfTheWrongLength) {
    support::ProfileHarness profile;
    SpriteController sprites;
    sprites.Parse(
        R"({"expertSprites": ["a", "b"], "skillSprites": ["s0","s1","s2","s3","s4","s5","s6","s7"]})");
    // Each list is judged on its own: the two expert names are refused and the defaults stay,
    // while the eight skill names of the same text are taken.
    EXPECT_EQ(sprites.expertSprites, SpriteController::DefaultExpertSprites());
    EXPECT_EQ(sprites.skillSprites[7], "s7");
    EXPECT_TRUE(profile.log->Contains("expertSprites needs 9 sprite names"));
    EXPECT_EQ(SpriteController::ExpertSprite(8), "expert_8") << "no registry on screen: the defaults";
    EXPECT_EQ(SpriteController::ExpertSprite(9), "");
    EXPECT_EQ(SpriteController::SkillSprite(ExpertSkill::Sport), "skill_sport");
}

// --- the answer ---

ExpertQuestion Question(int correct, int number, std::vector<int> present = {0, 1, 2, 3}) {
    return ExpertQuestion{correct, number, std::move(present)};
}

// The first sentence of list A is kept for the right answer; a wrong letter takes one of the later
// ones. List B is for an expert who does not know.
const std::vector<std::string> kListA = {"sure", "think so", "guess"};
const std::vector<std::string> kListB = {"no idea", "not mine"};

TEST(ExpertAnswer, TheChanceOfTheRightAnswerFallsWithTheRungAndRisesWithTheStars) {
    EXPECT_FLOAT_EQ(ExpertAnswerDialog::RightChance(2, 1), 0.76f);
    EXPECT_FLOAT_EQ(ExpertAnswerDialog::RightChance(2, 15), 0.3f) << "never below 0.3";
    EXPECT_FLOAT_EQ(ExpertAnswerDialog::RightChance(16, 15), 0.375f);
    // The chance may go past 1, so the share test below caps it before using it as a probability.
    EXPECT_GE(ExpertAnswerDialog::RightChance(16, 6), 1.0f);
}

struct ShareCase {
    int stars;
    int question;
};

class ExpertShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ExpertShare, RightLettersComeAsOftenAsTheStarsAndTheRungSay) {
    support::ProfileHarness profile;
    auto [stars, question] = GetParam();
    constexpr int kDraws = 20000;
    int right = 0;
    for (int i = 0; i < kDraws; ++i) {
        ExpertHelp help = ExpertAnswerDialog::Draw(stars, Question(3, question), kListA, kListB);
        if (help.helpAnswer == 3) {
            ++right;
            EXPECT_TRUE(help.hasHelp);
        }
    }
    // A draw that misses the chance still picks among the four letters, and so hits the right one
    // a quarter of the time. For 2 stars at question 1 that is 0.76 + 0.24 / 4 = 0.82.
    double p = std::min(1.0, static_cast<double>(ExpertAnswerDialog::RightChance(stars, question)));
    double expected = p + (1 - p) / 4;
    // Over 20000 draws the share has a standard deviation of at most about 0.0035, so 0.02 leaves
    // more than five of them and chance failures are very rare.
    EXPECT_NEAR(static_cast<double>(right) / kDraws, expected, 0.02);
}

INSTANTIATE_TEST_SUITE_P(LowAndHighStars, ExpertShare,
                         ::testing::Values(ShareCase{2, 1}, ShareCase{2, 8}, ShareCase{2, 15},
                                           ShareCase{16, 1}, ShareCase{16, 8}, ShareCase{16, 15}),
                         [](const auto& info) {
                             // Gives names such as 2StarsAtQuestion8. They must be unique and free
                             // of spaces and punctuation, or gtest rejects them.
                             return std::to_string(info.param.stars) + "StarsAtQuestion" +
                                    std::to_string(info.param.question);
                         });

TEST(ExpertAnswer, AWrongLetterNeverComesWithTheFirstSentenceAndNotKnowingNamesNothing) {
    support::ProfileHarness profile;
    int named = 0, wrongNamed = 0, unknown = 0;
    // At question 15 with 2 stars the chance is at its floor of 0.3, so wrong letters are common
    // enough for 4000 draws to meet all three outcomes.
    for (int i = 0; i < 4000; ++i) {
        // Two answers left after fifty-fifty: B (right) and D.
        ExpertHelp help = ExpertAnswerDialog::Draw(2, Question(2, 15, {1, 3}), kListA, kListB);
        ASSERT_TRUE(help.helpAnswer == 2 || help.helpAnswer == 4) << "never a removed answer";
        if (help.helpAnswer == 2) {
            ++named;
            EXPECT_TRUE(help.hasHelp);
            EXPECT_NE(std::find(kListA.begin(), kListA.end(), help.helpText), kListA.end());
        } else if (help.hasHelp) {
            ++wrongNamed;
            EXPECT_NE(help.helpText, kListA[0]);
            EXPECT_NE(std::find(kListA.begin() + 1, kListA.end(), help.helpText), kListA.end());
        } else {
            // helpAnswer still holds the wrong letter here, so hasHelp has to be checked before it
            // is shown as the expert's answer.
            ++unknown;
            EXPECT_NE(std::find(kListB.begin(), kListB.end(), help.helpText), kListB.end());
        }
        EXPECT_FALSE(help.plainSentence);
    }
    EXPECT_GT(named, 0);
    EXPECT_GT(wrongNamed, 0);
    EXPECT_GT(unknown, 0);
}

TEST(ExpertAnswer, PhraseListsTooShortGiveAPlainSentenceThatNamesTheLetter) {
    support::ProfileHarness profile;
    for (int i = 0; i < 500; ++i) {
        // One sentence is enough for a right answer but not for a wrong one, which needs an entry
        // after the first. The empty list B leaves nothing for not knowing, so both of those cases
        // fall back to a plain sentence.
        ExpertHelp help = ExpertAnswerDialog::Draw(2, Question(1, 15), {"only one"}, {});
        EXPECT_FALSE(help.helpText.empty());
        std::string letter = ExpertAnswerDialog::GetAnswerText(help.helpAnswer);
        if (help.helpAnswer != 1 && help.hasHelp) {
            EXPECT_TRUE(help.plainSentence);
            EXPECT_EQ(help.helpText, "I would say " + letter + ".");
        } else if (!help.hasHelp) {
            EXPECT_TRUE(help.plainSentence);
            EXPECT_EQ(help.helpText, "I don't know this one.");
        } else {
            EXPECT_EQ(help.helpText, "only one");
        }
        // With 16 stars the chance is already at least 1 at question 6 and is higher at question
        // 1, so this draw cannot miss.
        ExpertHelp none = ExpertAnswerDialog::Draw(16, Question(1, 1), {}, {});
        EXPECT_EQ(none.helpText, "I would say A.") << "an empty list A, a sure right answer";
    }
}

TEST(ExpertAnswer, TranslationsSplitAtTheBarIntoTrimmedSentences) {
    // The empty piece between the two bars is dropped and does not become an empty phrase.
    EXPECT_EQ(ExpertAnswerDialog::SplitPhrases(" One. | Two.|| Three. "),
              (std::vector<std::string>{"One.", "Two.", "Three."}));
    EXPECT_TRUE(ExpertAnswerDialog::SplitPhrases("").empty());
    EXPECT_EQ(ExpertAnswerDialog::GetAnswerText(3), "C");
    // 0 is no letter, yet it reads as D, so the result does not show that the number was out of
    // range.
    EXPECT_EQ(ExpertAnswerDialog::GetAnswerText(0), "D");
}

}  // namespace
}  // namespace quiz
