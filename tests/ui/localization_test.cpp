/*
 * Checks phrase lookup, language switching and text formatting, including plural forms, and that
 * the shipped English file holds the phrases listed here. The fixture writes small phrase files
 * into a temporary folder and installs a localization that reads them, so tests can alter a file
 * and then switch language to see the effect. Lookup tries the current language, then English,
 * then gives an empty text, and a problem is logged once however often the phrase is asked for.
 * The formatting tests need no fixture and call the formatter directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/desktop/json_localization.h"
#include "platform/text_format.h"
#include "support/ui_fixture.h"
#include "ui/phrases.h"

namespace quiz {
namespace {

class LocalizationTest : public testing::UiTest {
  protected:
    LocalizationTest() {
        // Must come before Write, because opening an output file does not create missing folders.
        std::filesystem::create_directories(dir / "i18n");
        Write("English", R"({"Yes": "Yes", "Wins": "Games won: {0}"})");
        Write("Italian", R"({"Yes": "Sì", "Wins": "Partite vinte: {0}"})");
        auto& s = platform::Services();
        s.resources = std::make_shared<platform::desktop::FileResources>(dir);
        s.localization = std::make_shared<platform::desktop::JsonLocalization>("English");
        // Connects bound texts to the localization; the dialog tests do without this and see bare
        // phrase names.
        InstallPhraseResolver();
    }
    ~LocalizationTest() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& language, const std::string& json) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a lookup reads it.
        std::ofstream(dir / "i18n" / (language + ".json")) << json;
    }
    // Initialized before the constructor body uses it. The test's name is part of the path, which
    // keeps this fixture's tests out of one another's folder when they run side by side, as the
    // destructor deletes the whole folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("ql_i18n_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(LocalizationTest, BoundTextsFollowALanguageChangeByThemselves) {
    auto& label = engine.root().AddChild("yesButton").Add<engine::Text>();
    label.SetPhrase("Yes");
    EXPECT_EQ(label.text(), "Yes");
    // The label is read next without a frame or a new SetPhrase, so the switch itself must update
    // bound texts.
    SetLanguage("Italian");
    EXPECT_EQ(label.text(), "Sì");
    EXPECT_EQ(TranslateFormat("Wins", {"12"}), "Partite vinte: 12");
    EXPECT_EQ(platform::Services().localization->Language(), "Italian");
}

TEST_F(LocalizationTest, AMissingPhraseShowsTheEnglishTextWithOneLogLine) {
    // Rewrites the English file after the fixture's set-up; the phrase "Play" can only be found if
    // the new contents are in use after SetLanguage.
    Write("English", R"({"Yes": "Yes", "Play": "Play", "No": "No"})");
    SetLanguage("Italian");
    EXPECT_EQ(Translate("Yes"), "Sì");
    EXPECT_EQ(Translate("Play"), "Play");
    // Asked a second time to show that the log line is not repeated.
    EXPECT_EQ(Translate("Play"), "Play");
    EXPECT_EQ(log->Count("Missing phrase Play in Italian; English shown"), 1);
    // Neither language has it: nothing to show.
    EXPECT_EQ(Translate("NoSuchPhrase"), "");
    EXPECT_EQ(Translate("NoSuchPhrase"), "");
    EXPECT_EQ(log->Count("Missing phrase NoSuchPhrase in Italian"), 1);
}

TEST_F(LocalizationTest, ALanguageWithoutAUsableFileShowsEnglishWithOneLineForTheFile) {
    // Valid JSON, but an array, so no phrase can be looked up in it. The German file is usable and
    // has a single entry that is not a text.
    Write("French", "[\"Oui\"]");
    Write("German", R"({"Yes": "Ja", "No": 0})");
    for (const char* language : {"Klingon", "French"}) {  // no file; not a phrase object
        SetLanguage(language);
        EXPECT_EQ(Translate("Yes"), "Yes") << language;
        EXPECT_EQ(TranslateFormat("Wins", {"3"}), "Games won: 3") << language;
        EXPECT_EQ(log->Count(std::string("i18n/") + language + ".json"), 1) << language;
        EXPECT_EQ(log->Count(std::string("Missing phrase Yes in ") + language), 0) << "the file said it all";
    }
    SetLanguage("German");
    EXPECT_EQ(Translate("Yes"), "Ja");
    // The fixture's English file has no "No" either, so the result is empty.
    EXPECT_EQ(Translate("No"), "");
    EXPECT_EQ(log->Count("Phrase No in i18n/German.json is not a text"), 1);
}

TEST(FormatText, FillsNumberedPlaceholdersAndLeavesFaultyOnesVisible) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // The arguments are "7" and "15", so {2} points past the end and stays as written, as do
    // unclosed, empty and non-numeric placeholders. Doubled braces give literal ones.
    const Case cases[] = {
        {"Games won: {0}", "Games won: 7"},
        {"{0} of {1}, {0}", "7 of 15, 7"},
        {"{{0}} stays", "{0} stays"},
        {"missing {2}", "missing {2}"},
        {"open {0", "open {0"},
        {"{x} and {}", "{x} and {}"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FormatText(c.format, {"7", "15"}), c.expected) << c.format;
}

TEST(FormatText, PicksThePluralFormOfTheLanguageForTheNumberGiven) {
    struct Case {
        const char* language;
        const char* format;
        const char* number;
        const char* expected;
    };
    // The forms after the colon stand in the order of the language's plural categories. In Russian
    // 21 takes the first, 22 the second, and 12 and 111 the third, because 11 to 14 are exceptions
    // to the last-digit rule. Romanian goes by the last two digits: 19 and 101 take the second
    // form, 20 the third. Arabic has six forms, from zero to other, and # inside a form is
    // replaced by the number. The sign does not matter: -1 is singular in English.
    const Case cases[] = {
        {"English", "{0} {0:coin|coins}", "1", "1 coin"},
        {"English", "{0} {0:coin|coins}", "0", "0 coins"},
        {"English", "{0} {0:coin|coins}", "-1", "-1 coin"},
        {"French", "{0} {0:pièce|pièces}", "0", "0 pièce"},
        {"French", "{0} {0:pièce|pièces}", "2", "2 pièces"},
        {"Russian", "{0} {0:монету|монеты|монет}", "21", "21 монету"},
        {"Russian", "{0} {0:монету|монеты|монет}", "22", "22 монеты"},
        {"Russian", "{0} {0:монету|монеты|монет}", "12", "12 монет"},
        {"Russian", "{0} {0:монету|монеты|монет}", "111", "111 монет"},
        {"Russian", "{0} {0:монету|монеты|монет}", "1000", "1000 монет"},
        {"Romanian", "{0} {0:monedă|monede|de monede}", "19", "19 monede"},
        {"Romanian", "{0} {0:monedă|monede|de monede}", "20", "20 de monede"},
        {"Romanian", "{0} {0:monedă|monede|de monede}", "101", "101 monede"},
        {"Arabic", "{0:# عملة|عملة واحدة|عملتين|# عملات|# عملة|# عملة}", "1", "عملة واحدة"},
        {"Arabic", "{0:# عملة|عملة واحدة|عملتين|# عملات|# عملة|# عملة}", "2", "عملتين"},
        {"Arabic", "{0:# عملة|عملة واحدة|عملتين|# عملات|# عملة|# عملة}", "103", "103 عملات"},
        {"Arabic", "{0:# عملة|عملة واحدة|عملتين|# عملات|# عملة|# عملة}", "11", "11 عملة"},
        {"Vietnamese", "{0} {0:xu}", "7", "7 xu"},
        // Not a whole number, or forms left out: the last form there is.
        {"English", "{0} {0:coin|coins}", "1.5", "1.5 coins"},
        {"Russian", "{0} {0:монету}", "5", "5 монету"},
        {"English", "{0:coin|coins", "1", "{0:coin|coins"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FormatText(c.format, {c.number}, c.language), c.expected)
            << c.language << " " << c.number;
    // The smallest 64-bit number has no positive counterpart, so simply negating it would
    // overflow. It ends in 808, which selects the third Russian form, index 2.
    EXPECT_EQ(platform::PluralForm("Russian", std::numeric_limits<std::int64_t>::min()), 2) << "no overflow";
}

// The game looks these up or binds texts to them.
TEST(EnglishPhrases, HoldEveryPhraseTheGameUsesWithItsPlaceholders) {
    std::ifstream file(std::string(QL_TEST_DATA_DIR) + "/i18n/English.json");
    // The last argument turns exceptions off: a missing or malformed file gives a discarded value,
    // which the object check below reports as a failure.
    auto phrases = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(phrases.is_object());
    const char* plain[] = {"PressBackToQuit",
                           "Thankyou",
                           "NotEnoughCoin",
                           "NotEnoughRuby",
                           "Master",
                           "UnlockNow",
                           "Upgrade",
                           "MaxLevel",
                           "UpgradeDesc",
                           "ExpertHelpA",
                           "ExpertHelpB",
                           "MaleVoice",
                           "FemaleVoice",
                           "Voice",
                           "TimeUpMess",
                           "WrongAnswerMess",
                           "ContinueTimeUpMess",
                           "ContinueWrongAnswerMess",
                           "Congratulation",
                           "OhNo",
                           "GameOver",
                           "Ok",
                           "Yes",
                           "No",
                           "QuitGameTitle",
                           "QuitGameMess",
                           "PauseTitle",
                           "Music",
                           "Sound",
                           "Menu",
                           "Resume"};
    // These must contain the bare placeholder {0}; a plural placeholder such as {0:a|b} alone
    // would not satisfy the search.
    const char* formats[] = {"Wins",    "CorrectAnswer", "Bronze",       "Silver",      "Gold",
                             "Diamond", "UnlockAt",      "FreeUnlockAt", "ExitGameMess"};
    for (const char* name : plain) {
        // Has to stop the test here, since indexing a missing name would insert a null and the
        // conversion to a string would then throw.
        ASSERT_TRUE(phrases.contains(name)) << name;
        EXPECT_FALSE(phrases[name].get<std::string>().empty()) << name;
    }
    for (const char* name : formats) {
        ASSERT_TRUE(phrases.contains(name)) << name;
        EXPECT_NE(phrases[name].get<std::string>().find("{0}"), std::string::npos) << name;
    }
    // A wrongly named answer draws from the second entry on.
    auto listA = phrases["ExpertHelpA"].get<std::string>();
    // Entries are separated by '|', so one separator is enough to guarantee a second entry.
    EXPECT_NE(listA.find('|'), std::string::npos);
}

}  // namespace
}  // namespace quiz
