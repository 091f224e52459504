#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        std::filesystem::create_directories(dir / "i18n");
        Write("English", R"({"Yes": "Yes", "Wins": "Games won: {0}"})");
        Write("Italian", R"({"Yes": "Sì", "Wins": "Partite vinte: {0}"})");
        auto& s = platform::Services();
        s.resources = std::make_shared<platform::desktop::FileResources>(dir);
        s.localization = std::make_shared<platform::desktop::JsonLocalization>("English");
        InstallPhraseResolver();
    }
    ~LocalizationTest() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& language, const std::string& json) {
        std::ofstream(dir / "i18n" / (language + ".json")) << json;
    }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("ql_i18n_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(LocalizationTest, BoundTextsFollowALanguageChangeByThemselves) {
    auto& label = engine.root().AddChild("yesButton").Add<engine::Text>();
    label.SetPhrase("Yes");
    EXPECT_EQ(label.text(), "Yes");
    SetLanguage("Italian");
    EXPECT_EQ(label.text(), "Sì");
    EXPECT_EQ(TranslateFormat("Wins", {"12"}), "Partite vinte: 12");
    EXPECT_EQ(platform::Services().localization->Language(), "Italian");
}

TEST_F(LocalizationTest, AMissingPhraseIsEmptyAndLoggedOnceByName) {
    EXPECT_EQ(Translate("NoSuchPhrase"), "");
    EXPECT_EQ(Translate("NoSuchPhrase"), "");
    EXPECT_EQ(log->Count("NoSuchPhrase"), 1);
    SetLanguage("Klingon");  // no file: every phrase is missing
    EXPECT_EQ(Translate("Yes"), "");
    EXPECT_EQ(log->Count("i18n/Klingon.json"), 1);
    EXPECT_EQ(log->Count("Missing phrase Yes"), 1);
}

TEST_F(LocalizationTest, AFileThatIsNotAPhraseObjectGivesNoPhrases) {
    Write("French", "[\"Oui\"]");
    Write("German", R"({"Yes": "Ja", "No": 0})");
    SetLanguage("French");
    EXPECT_EQ(Translate("Yes"), "");
    SetLanguage("German");
    EXPECT_EQ(Translate("Yes"), "Ja");
    EXPECT_EQ(Translate("No"), "");
}

TEST(FormatText, FillsNumberedPlaceholdersAndLeavesFaultyOnesVisible) {
    struct Case {
        const char* format;
        const char* expected;
    };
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

// The game looks these up or binds texts to them.
TEST(EnglishPhrases, HoldEveryPhraseTheGameUsesWithItsPlaceholders) {
    std::ifstream file(std::string(QL_TEST_DATA_DIR) + "/i18n/English.json");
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
    const char* formats[] = {"Wins",    "CorrectAnswer", "Bronze",       "Silver",      "Gold",
                             "Diamond", "UnlockAt",      "FreeUnlockAt", "ExitGameMess"};
    for (const char* name : plain) {
        ASSERT_TRUE(phrases.contains(name)) << name;
        EXPECT_FALSE(phrases[name].get<std::string>().empty()) << name;
    }
    for (const char* name : formats) {
        ASSERT_TRUE(phrases.contains(name)) << name;
        EXPECT_NE(phrases[name].get<std::string>().find("{0}"), std::string::npos) << name;
    }
    // A wrongly named answer draws from the second entry on.
    auto listA = phrases["ExpertHelpA"].get<std::string>();
    EXPECT_NE(listA.find('|'), std::string::npos);
}

}  // namespace
}  // namespace quiz
