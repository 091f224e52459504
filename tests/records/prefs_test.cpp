/*
 * Exercises the settings kept through Prefs: the language taken from the locale, values stored per
 * language, plain switches, and counters stored enciphered. Each test first builds a
 * ProfileHarness, whose store, settings, log and leaderboard recorder stand behind the static
 * Prefs calls, and then checks both what Prefs returns and what lies in the store. The salt tests
 * go further: they write a profile, change one salt, and follow the locked writes, the fresh start
 * and the copy it leaves. There the order matters, since caches must be reset after a salt changes
 * and before the next read.
 */
#include "records/prefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "platform/desktop/process_environment.h"
#include "platform/desktop/sqlite_store.h"
#include "platform/registry.h"
#include "records/const.h"
#include "records/leaderboard_controller.h"
#include "records/protected_prefs.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

// Sets the locale variables for one test, with the desktop's environment installed, and puts the old
// ones back.
class LocaleEnv {
  public:
    // A null argument unsets the variable, while an empty string sets it to empty; the locale
    // cases rely on the difference. Tests declare this after the harness, so the desktop
    // environment installed here is the one in use.
    LocaleEnv(const char* all, const char* messages, const char* lang) {
        platform::Services().environment = std::make_shared<platform::desktop::ProcessEnvironment>();
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            // The old value is copied because the pointer from getenv may no longer be valid once
            // setenv or unsetenv has run.
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        }
    }
    // Puts back only the variables; the environment service installed by the constructor stays. An
    // empty optional means the variable was unset before, which differs from set but empty.
    ~LocaleEnv() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

  private:
    // The order must match the values array in the constructor, since both are walked with the
    // same index.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

struct LocaleCase {
    const char* all;
    const char* messages;
    const char* lang;
    int index;
};

class SystemLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLanguage, MapsTheDesktopLocaleToALanguageIndex) {
    support::ProfileHarness profile;
    const auto& c = GetParam();
    LocaleEnv env(c.all, c.messages, c.lang);
    EXPECT_EQ(Prefs::GetSystemLanguage(), c.index);
    // With nothing stored the index follows the device, and nothing gets stored by reading it.
    EXPECT_EQ(Prefs::LanguageIndex(), c.index);
    // The language counts as chosen only once an index is stored, not when one is derived from the
    // locale.
    EXPECT_FALSE(Prefs::IsChooseLanguage());
    EXPECT_FALSE(profile.store().HasKey("current_language"));
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG. The encoding or modifier after the locale
// name is ignored, so "es_ES@euro" still gives 7, and a locale with no match gives 1.
INSTANTIATE_TEST_SUITE_P(
    Locales, SystemLanguage,
    ::testing::Values(LocaleCase{nullptr, nullptr, "it_IT.UTF-8", 5},  // Italian
                      LocaleCase{"fr_FR.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", 2},
                      LocaleCase{"", "de_DE.UTF-8", "ru_RU.UTF-8", 3},  // an empty LC_ALL does not count
                      LocaleCase{nullptr, nullptr, "pt_BR.UTF-8", 9},
                      LocaleCase{nullptr, nullptr, "vi_VN", 8},
                      LocaleCase{nullptr, nullptr, "ar_EG.UTF-8", 0},
                      LocaleCase{nullptr, nullptr, "ro_RO", 10}, LocaleCase{nullptr, nullptr, "hu_HU", 4},
                      LocaleCase{nullptr, nullptr, "es_ES@euro", 7},
                      LocaleCase{nullptr, nullptr, "ja_JP.UTF-8", 1},  // no questions: English
                      LocaleCase{nullptr, nullptr, "hi_IN.UTF-8", 1},  // Hindi is only picked by hand
                      LocaleCase{nullptr, nullptr, "C.UTF-8", 1}, LocaleCase{nullptr, nullptr, nullptr, 1}));

TEST(Prefs, LanguageNamesAndIndexes) {
    support::ProfileHarness profile;
    LocaleEnv env(nullptr, nullptr, "it_IT.UTF-8");
    EXPECT_EQ(Prefs::GetLanguage(), "Italian");
    // The table ends at 11, so 12 is the first index past it, and indexes outside on either side
    // fall back to English.
    EXPECT_EQ(Prefs::GetLanguage(12), "English");
    EXPECT_EQ(Prefs::GetLanguage(-1), "English");
    EXPECT_EQ(Prefs::GetLanguage(11), "Hindi");
    EXPECT_EQ(Prefs::GetLanguage("Arabic"), 0);
    EXPECT_EQ(Prefs::GetLanguage("Romanian"), 10);
    // The lookup by name is case-sensitive: "Arabic" is 0, but "arabic" is unknown and gives 1. A
    // result of 1 therefore means either English or not found.
    EXPECT_EQ(Prefs::GetLanguage("arabic"), 1);
    EXPECT_EQ(Prefs::GetLanguage("Klingon"), 1);
    // 5 is also what the locale gives, so this shows that storing an index counts as a choice even
    // when it changes nothing.
    Prefs::SetLanguageIndex(5);
    EXPECT_TRUE(Prefs::IsChooseLanguage());
}

TEST(Prefs, PerLanguageSettingsFollowTheCurrentLanguage) {
    support::ProfileHarness profile;
    Prefs::SetLanguageIndex(0);
    EXPECT_EQ(Prefs::VoiceName(), "");  // Arabic has no default voice
    Prefs::SetLanguageIndex(1);
    EXPECT_EQ(Prefs::VoiceName(), "en-us-x-sfg#male_1-local");
    Prefs::SetVoiceName("en-gb-x-rjs#male_2-local");
    Prefs::SetVoiceDisplayName("Voice 2");
    Prefs::SetReviewQuestions("{\"listQuestions\":[]}");
    // The keys end in the language index, here 1, which is what keeps the settings of different
    // languages apart.
    EXPECT_EQ(profile.store().GetString("voice_name_1", ""), "en-gb-x-rjs#male_2-local");
    EXPECT_EQ(profile.store().GetString("voice_displayname_1", ""), "Voice 2");
    EXPECT_EQ(profile.store().GetString("review_questions_1", ""), "{\"listQuestions\":[]}");
    Prefs::SetLanguageIndex(2);
    // Language 2 has nothing stored, so the voice name falls back to that language's default,
    // while the display name and the review questions come back empty.
    EXPECT_EQ(Prefs::VoiceName(), "fr-fr-x-vlf#male_1-local");
    EXPECT_EQ(Prefs::VoiceDisplayName(), "");
    EXPECT_EQ(Prefs::ReviewQuestions(), "");
    // A damaged index past the table speaks English, as GetLanguage does.
    Prefs::SetLanguageIndex(40);
    EXPECT_EQ(Prefs::VoiceName(), "en-us-x-sfg#male_1-local");
}

TEST(Prefs, PlainSwitchesAndDefaults) {
    support::ProfileHarness profile;
    EXPECT_TRUE(Prefs::MCEnabled());
    Prefs::SetMCEnabled(false);
    EXPECT_EQ(profile.store().GetInt("mc_enabled", -1), 0);
    // The switch is on only for the right stored value, not for any non-zero one: 2 reads as off.
    profile.store().SetInt("mc_enabled", 2);
    EXPECT_FALSE(Prefs::MCEnabled());
    EXPECT_EQ(Prefs::BackgroundIndex(), 0);
    Prefs::SetBackgroundIndex(3);
    EXPECT_EQ(profile.store().GetInt("background_index", -1), 3);
    EXPECT_EQ(Const::BETS[6], 5000);
    EXPECT_EQ(Const::rewardActionNames[2], "rewarded_video_continue");
}

TEST(Prefs, CountersAreEncipheredAndTwoOfThemReportToTheirBoards) {
    support::ProfileHarness profile;
    // Only this board gets an id in the settings. The other has none, so its own name,
    // "top_winners", is what gets reported below.
    profile.settings->Set("leaderboard.top_experts", "board-experts-id");
    EXPECT_EQ(Prefs::NumRightAnswers(), 0);
    EXPECT_EQ(Prefs::AverageQuestionsReached(), 0);
    // Reading a counter returns 0 for a missing key without writing that 0 to the store.
    EXPECT_FALSE(profile.store().HasKey("num_rightanswers"));

    Prefs::SetNumRightAnswers(5);
    Prefs::SetNumWins(2);
    Prefs::SetNumGames(9);
    Prefs::SetNumWonGames(4);
    Prefs::SetNumQuestions(30);
    Prefs::SetNumCorrectAnswers(25);
    Prefs::SetWinCoins(1200);
    Prefs::SetAverageQuestionsReached(6.5f);

    for (const char* key : {"num_rightanswers", "num_wins", "num_games", "num_won_games", "num_questions",
                            "num_correct_answers", "win_coins", "average_questions_reached"}) {
        SCOPED_TRACE(key);
        // Base64 turns 16 bytes into 24 characters, so these short values all take up the same
        // length, and plain digits would fail here.
        EXPECT_EQ(profile.store().GetString(key, "").size(), 24u);
    }
    EXPECT_EQ(Prefs::NumRightAnswers(), 5);
    EXPECT_EQ(Prefs::NumWins(), 2);
    EXPECT_EQ(Prefs::NumGames(), 9);
    EXPECT_EQ(Prefs::NumWonGames(), 4);
    EXPECT_EQ(Prefs::NumQuestions(), 30);
    EXPECT_EQ(Prefs::NumCorrectAnswers(), 25);
    EXPECT_EQ(Prefs::WinCoins(), 1200);
    EXPECT_EQ(Prefs::AverageQuestionsReached(), 6.5f);

    using Report = support::RecordingLeaderboard::Report;
    // Eight setters ran but only two report, in the order they were called; the earlier reads add
    // nothing to the list.
    EXPECT_EQ(profile.boards->reports, (std::vector<Report>{{5, "board-experts-id"}, {2, "top_winners"}}));
    EXPECT_TRUE(profile.log->Contains("Reported score successfully"));
    EXPECT_TRUE(profile.log->Contains("New Score:5"));

    profile.boards->succeed = false;
    Prefs::SetNumWins(3);
    EXPECT_TRUE(profile.log->Contains("Failed to report score"));
    EXPECT_EQ(Prefs::NumWins(), 3);  // a failed report never undoes the write
}

TEST(Prefs, AddingToACounterSaturatesAndReportsTheSum) {
    support::ProfileHarness profile;
    // One below the limit, so adding 5 would overflow a plain int sum; the counter must stop at
    // the maximum instead.
    Prefs::SetNumRightAnswers(std::numeric_limits<int>::max() - 1);
    Prefs::AddNumRightAnswers(5);
    EXPECT_EQ(Prefs::NumRightAnswers(), std::numeric_limits<int>::max());
    Prefs::AddWinCoins(300);
    Prefs::AddWinCoins(200);
    EXPECT_EQ(Prefs::WinCoins(), 500);
    using Report = support::RecordingLeaderboard::Report;
    // The report carries the new total, not the 5 that was added. It is still the last one after
    // the two coin additions, since those report nothing.
    EXPECT_EQ(profile.boards->reports.back(), (Report{std::numeric_limits<int>::max(), "top_experts"}));
}

// Collects the raw stored text without deciphering it, so comparing two results shows any rewrite.
// Absent keys are left out, and an empty map means that no enciphered value is stored.
std::map<std::string, std::string> EncipheredTexts(platform::Store& store) {
    std::map<std::string, std::string> texts;
    for (std::string_view key : Prefs::ENCIPHERED_KEYS) {
        if (store.HasKey(key)) texts[std::string(key)] = store.GetString(key, "");
    }
    return texts;
}

struct SaltChange {
    const char* name;
    const char* setting;
    const char* value;
};

class WrittenWithOtherSalts : public ::testing::TestWithParam<SaltChange> {};

// Started with another salt, the game must neither read the wallet and the counters as zero nor write
// over them; starting afresh keeps a copy that the old salts still read.
TEST_P(WrittenWithOtherSalts, AreRecognisedLeftAloneAndKeptWhenStartingAfresh) {
    support::ProfileHarness profile;
    Prefs::SetNumGames(12);
    Prefs::SetWinCoins(3400);
    Prefs::SetAverageQuestionsReached(7.5f);
    {
        // The cipher object lives only for this direct CProtectedPrefs call; the block ends it
        // before Prefs is used again.
        ScopedCipher cipher;
        CProtectedPrefs::SetInt("coin", 2500);
    }
    Prefs::SetMCEnabled(false);
    EXPECT_FALSE(Prefs::CheckEnciphered().OtherSalts());
    // Taken while the salts still match, as the reference for checking that the locked writes
    // below change nothing.
    auto written = EncipheredTexts(profile.store());

    std::string oldValue = profile.settings->Get(GetParam().setting, nullptr, "");
    profile.settings->Set(GetParam().setting, GetParam().value);
    // Without this, values or keys cached under the earlier salt could still answer, and the
    // change would go unnoticed.
    CProtectedPrefs::ResetCaches();
    profile.Reopen();
    Prefs::EncipheredCheck check = Prefs::CheckEnciphered();
    EXPECT_TRUE(check.OtherSalts());
    // The four are the games, the win coins, the average and "coin"; the plain "mc_enabled" switch
    // is not counted.
    EXPECT_EQ(check.stored, 4);

    // From here the three writes, an addition, a plain set and a direct call, must all leave the
    // stored text as it was.
    CProtectedPrefs::lockEncipheredWrites(true);
    Prefs::AddNumGames(1);
    Prefs::SetWinCoins(1);
    {
        ScopedCipher cipher;
        CProtectedPrefs::SetInt("coin", 500);
    }
    EXPECT_EQ(EncipheredTexts(profile.store()), written);
    EXPECT_TRUE(profile.log->Contains("written with other salts"));

    // This runs while writes are still locked, and returns the path of the copy, which is opened
    // as a store further down.
    std::string copy = Prefs::StartAfresh();
    CProtectedPrefs::lockEncipheredWrites(false);
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(EncipheredTexts(profile.store()).empty());
    EXPECT_FALSE(Prefs::MCEnabled()) << "plain settings stay";
    Prefs::AddNumGames(1);
    // Counting starts again from nothing, so the sum is 1 and not 13.
    EXPECT_EQ(Prefs::NumGames(), 1);

    // To read the copy, the old salt must be back, the caches dropped and the store service
    // pointed at the copy, all before the next Prefs call.
    profile.settings->Set(GetParam().setting, oldValue);
    CProtectedPrefs::ResetCaches();
    platform::Services().store = std::make_shared<platform::desktop::SqliteStore>(copy);
    // 12 rather than 13 shows that the locked addition did not reach the copy either; likewise
    // "coin" is 2500 below, not 500.
    EXPECT_EQ(Prefs::NumGames(), 12);
    EXPECT_EQ(Prefs::AverageQuestionsReached(), 7.5f);
    ScopedCipher cipher;
    EXPECT_EQ(CProtectedPrefs::GetInt("coin", 0), 2500);
}

// Each case changes one salt and leaves the other, so a difference in either is enough to make the
// stored values unreadable.
INSTANTIATE_TEST_SUITE_P(Salts, WrittenWithOtherSalts,
                         ::testing::Values(SaltChange{"Salt", "store.salt", "42"},
                                           SaltChange{"DerivationSalt", "store.derivationSalt",
                                                      "ffeeddccbbaa99887766554433"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, OneUnreadableValueAmongReadableOnesIsNotOtherSalts) {
    support::ProfileHarness profile;
    Prefs::SetNumGames(3);
    Prefs::SetNumWins(1);
    // An exclamation mark is not in the base64 alphabet, so this text cannot even be decoded,
    // whatever the salts.
    profile.store().SetString("num_wins", "not base64!!");
    Prefs::EncipheredCheck check = Prefs::CheckEnciphered();
    EXPECT_EQ(check.stored, 2);
    EXPECT_EQ(check.readable, 1);
    // One of the two stored values still reads, which shows that the salts are right and that the
    // other value is merely damaged.
    EXPECT_FALSE(check.OtherSalts());
    EXPECT_TRUE(profile.log->Contains("num_wins cannot be read"));
    EXPECT_FALSE(Prefs::CheckEnciphered().OtherSalts()) << "nor is a fresh profile";
}

}  // namespace
}  // namespace quiz
