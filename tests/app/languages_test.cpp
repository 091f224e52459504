// Every text of the home screen, the stake dialog, the ladder, the question screen and the end of a game
// follows a change of language, in each of the twelve languages, as the shipped phrase files write it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "economy/bet_utils.h"
#include "engine/walk.h"
#include "platform/desktop/json_localization.h"
#include "platform/text_format.h"
#include "records/prefs.h"
#include "support/home_harness.h"
#include "support/play_harness.h"
#include "ui/phrases.h"

namespace {

using Phrases = std::map<std::string, std::string>;

// Reads a phrase file straight from the test data, without the game's localization, so the
// expected texts do not depend on the code being tested. A missing or malformed file gives an
// empty map, as the parser is told not to throw; values that are not strings are left out.
Phrases Read(std::string_view language) {
    std::ifstream file(std::string(QL_TEST_DATA_DIR) + "/i18n/" + std::string(language) + ".json");
    Phrases out;
    auto json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_object()) {
        for (auto& [name, value] : json.items()) {
            if (value.is_string()) out[name] = value.get<std::string>();
        }
    }
    return out;
}

void EachText(engine::Node& node, const std::function<void(engine::Text&)>& fn) {
    for (auto& component : node.components()) {
        if (auto* text = dynamic_cast<engine::Text*>(component.get())) fn(*text);
    }
    for (std::size_t i = 0; i < node.children().size(); ++i) EachText(*node.children()[i], fn);
}

std::string PathOf(const engine::Node& node) {
    std::string path = node.name();
    // The loop stops before the node that has no parent, so the root's name is left out of the
    // path.
    for (const engine::Node* n = node.parent(); n != nullptr && n->parent() != nullptr; n = n->parent())
        path = n->name() + "/" + path;
    return path;
}

class ScreensFollowTheLanguage : public ::testing::TestWithParam<std::string_view> {
  protected:
    std::string language{GetParam()};
    Phrases english = Read("English");
    Phrases mine = Read(language);

    // Every text bound to a phrase shows this language's text for it, and no text on screen still shows
    // an English phrase this language writes otherwise.
    void CheckTexts(engine::Node& root, const char* where) {
        std::set<std::string> englishOnly;
        for (auto& [name, text] : english) {
            // Phrases written alike in both languages are left out, since seeing them proves
            // nothing. For English itself the set stays empty. The count comes first because
            // mine[name] would add an empty entry for a missing phrase.
            if (mine.count(name) != 0 && mine[name] != text) englishOnly.insert(text);
        }
        int bound = 0;
        EachText(root, [&](engine::Text& text) {
            if (!text.phrase().empty()) {
                ++bound;
                // A failed ASSERT returns from this lambda only, so the walk goes on with the next
                // text; it also keeps the lookup below from adding a missing phrase.
                ASSERT_EQ(mine.count(text.phrase()), 1u) << where << ": " << text.phrase();
                EXPECT_EQ(text.text(), mine[text.phrase()]) << where << ": " << PathOf(text.node());
                EXPECT_FALSE(text.text().empty()) << where << ": " << PathOf(text.node());
            } else if (text.node().activeInHierarchy()) {
                // Unbound texts count only while shown, whereas the bound ones above are checked
                // even when hidden.
                EXPECT_EQ(englishOnly.count(text.text()), 0u)
                    << where << ": " << PathOf(text.node()) << " still shows \"" << text.text() << "\"";
            }
        });
        // Without this a tree with no bound text would pass unchecked.
        EXPECT_GT(bound, 0) << where;
    }
    std::string Format(const std::string& phrase, std::initializer_list<std::string_view> args) {
        return platform::FormatText(mine[phrase], args, language);
    }
};

TEST_P(ScreensFollowTheLanguage, HomeAndStake) {
    support::HomeHarness home(2);
    quiz::SetLanguage(language);  // as a language dialog does, with the screen up
    home.Frame();
    CheckTexts(home.engine.root(), "home");
    EXPECT_EQ(home.Text("levelText"), Format("Bronze", {"2"}));

    home.OpenBet();
    CheckTexts(home.engine.root(), "stake");
    // The level name goes through ToLower and UppercaseWords before it is put into UnlockAt, so
    // the phrase as the file writes it would not do.
    std::string level = quiz::BetUtils::UppercaseWords(quiz::BetUtils::ToLower(Format("Silver", {"1"})));
    EXPECT_EQ(home.Text("page2/Lock/Text"), Format("UnlockAt", {level}));
    EXPECT_EQ(home.Text("cityNameText"), "Sai Gon") << "city names are shown as they stand";
}

TEST_P(ScreensFollowTheLanguage, LadderQuestionAndEndOfGame) {
    support::PlayHarness play;
    // All the phrase files go into the profile's resources before JsonLocalization replaces the
    // localization service and the language is set; the screen opens last.
    for (std::string_view name : quiz::Prefs::LANGUAGES) {
        std::string file = "i18n/" + std::string(name) + ".json";
        std::ifstream in(std::string(QL_TEST_DATA_DIR) + "/" + file);
        play.profile.resources->files[file] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    platform::Services().localization = std::make_shared<platform::desktop::JsonLocalization>();
    quiz::InstallPhraseResolver();
    quiz::SetLanguage(language);
    play.Open();
    play.WaitForRung(1);
    CheckTexts(play.engine.root(), "ladder");

    play.ToAnswering();
    CheckTexts(play.engine.root(), "question");
    EXPECT_EQ(play.TextOf("questionNumberText"), Format("QuestionNumber", {"1"}));
    EXPECT_EQ(play.TextOf("answerButtons0/Letter"), mine["LetterA"] + ":");
    EXPECT_EQ(play.TextOf("answerButtons3/Letter"), mine["LetterD"] + ":");

    // A wrong answer brings the Continue dialog, and closing that brings the end of the game. The
    // ASSERTs stop the test if a dialog is not up, as the checks after it would read the wrong
    // screen.
    play.Answer(play.WrongIndex());
    play.Advance(3);
    ASSERT_TRUE(play.Showing(quiz::DialogType::Continue));
    CheckTexts(play.engine.root(), "continue");
    EXPECT_EQ(play.TextOf("messText"), mine["WrongAnswerMess"]);
    play.Click("Continue/Panel/closeButton");
    play.Advance(4);
    ASSERT_TRUE(play.Showing(quiz::DialogType::EndGame));
    CheckTexts(play.engine.root(), "end of game");
    EXPECT_EQ(play.TextOf("EndGame/Panel/title"), mine["OhNo"]);
}

// The suffix of each test name is the language name, which GoogleTest requires to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Languages, ScreensFollowTheLanguage, ::testing::ValuesIn(quiz::Prefs::LANGUAGES),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
