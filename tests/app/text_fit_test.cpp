// Every interface text of every screen and dialog, in every language, fits its widget at the design size
// (the logical 1080×1920 screen drawn one pixel per unit), laid out by the game's own text layout with
// the game's fonts: inside the widget at its font size, or shrunk as the renderer shrinks it but no
// further than the widget's smallest size, and with no word broken across two lines. The texts set while
// the game runs (level names, formats with numbers, headlines chosen by the outcome, toasts, the
// expert's sentences) are laid out in the widgets that show them, with the longest values they take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/profile_notice.h"
#include "economy/bet_dialog.h"
#include "engine/engine.h"
#include "game/play_screen.h"
#include "game/play_screen_data.h"
#include "platform/desktop/file_resources.h"
#include "platform/desktop/json_localization.h"
#include "platform/localization.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "questions/question_file.h"
#include "questions/utils.h"
#include "records/prefs.h"
#include "records/user_level.h"
#include "render/fonts.h"
#include "render/text_layout.h"
#include "review/review_controller.h"
#include "support/profile_harness.h"
#include "ui/phrases.h"

namespace {

using engine::Node;
using engine::Text;

// A text laid out in a box as the renderer lays it out, shrinking by the renderer's steps.
struct Layout {
    bool fits = false;
    float size = 0;  // the font size it was laid out at last
    SDL_Point extent{0, 0};
    std::string brokenWord;  // a word wider than the box on its own
};

Layout LayOut(render::FontLibrary& fonts, const Text& widget, const std::string& text, engine::Vec2 box) {
    int width = static_cast<int>(std::lround(box.x)), height = static_cast<int>(std::lround(box.y));
    float size = widget.fontSize();
    float smallest = widget.minFontSize() > 0 ? std::min(widget.minFontSize(), size) : size;
    for (;;) {
        Layout out;
        out.size = size;
        int pixels = static_cast<int>(std::lround(size));
        render::TextStyle style{widget.font(), pixels, widget.wrap() ? std::max(1, width) : 0,
                                widget.hAlign()};
        out.extent = render::MeasureText(fonts, text, style);
        out.fits = out.extent.y <= height && (widget.wrap() || out.extent.x <= width);
        if (out.fits && widget.wrap()) {
            std::istringstream words(text);
            for (std::string word; words >> word;) {
                render::TextStyle one{widget.font(), pixels, 0, widget.hAlign()};
                if (render::MeasureText(fonts, word, one).x > width) {
                    out.fits = false;
                    out.brokenWord = word;
                    break;
                }
            }
        }
        if (out.fits || size <= smallest) return out;
        size = std::max(smallest, size * 0.92f);
    }
}

std::string PathOf(const Node& node) {
    std::string path = node.name();
    for (const Node* n = node.parent(); n != nullptr && n->parent() != nullptr; n = n->parent())
        path = n->name() + "/" + path;
    return path;
}

void EachText(Node& node, const std::function<void(Text&)>& fn) {
    for (auto& component : node.components()) {
        if (auto* text = dynamic_cast<Text*>(component.get())) fn(*text);
    }
    for (std::size_t i = 0; i < node.children().size(); ++i) EachText(*node.children()[i], fn);
}

// The texts that widgets take while the game runs, by the widget's path (its first node found by name,
// then the path below it), in the current language.
struct RuntimeTexts {
    std::string path;
    std::vector<std::string> texts;
};

std::vector<std::string> Sentences(std::string_view list) {
    std::vector<std::string> out;
    std::string entry;
    std::istringstream in{std::string(list)};
    while (std::getline(in, entry, '|')) out.push_back(entry);
    return out;
}

// The longest questions and answers of the language's files (English where it has none of a rung), for
// the widgets that show any of them: the review list's rows.
std::vector<std::string> Longest(std::string_view language, bool questions, std::size_t count) {
    std::vector<std::string> all;
    for (int file = 1; file <= 15; ++file) {
        auto text = platform::ReadResource(quiz::Utils::QuestionResource(language, file));
        if (!text) text = platform::ReadResource(quiz::Utils::QuestionResource("English", file));
        quiz::QuestionFile records = quiz::QuestionFile::Parse(text ? *text : std::string());
        for (std::size_t i = 0; i < records.lines.size(); ++i) {
            bool question = i % 6 == 0;
            if (i % 6 != 5 && question == questions) all.push_back(records.lines[i]);
        }
    }
    auto chars = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
    };
    std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return chars(a) > chars(b); });
    all.resize(std::min(all.size(), count));
    return all;
}

std::vector<RuntimeTexts> TextsSetWhileRunning() {
    using quiz::Translate;
    using quiz::TranslateFormat;
    std::vector<RuntimeTexts> out;
    std::vector<std::string> levels;
    for (int level = 1; level <= quiz::UserLevel::TOTAL_LEVEL; ++level)
        levels.push_back(quiz::UserLevel::LevelName(level));
    out.push_back({"levelText", levels});
    for (std::size_t page = 1; page < quiz::BetDialog::UnlockCityLevels.size(); ++page) {
        out.push_back({"page" + std::to_string(page) + "/Lock/Text",
                       {quiz::BetDialog::UnlockText(quiz::BetDialog::UnlockCityLevels[page])}});
    }
    out.push_back({"cityNameText", {quiz::BetDialog::CityNames.begin(), quiz::BetDialog::CityNames.end()}});
    out.push_back({"questionNumberText", {TranslateFormat("QuestionNumber", {"15"})}});
    out.push_back({"Continue/Panel/messText", {Translate("TimeUpMess"), Translate("WrongAnswerMess")}});
    out.push_back({"Continue/Panel/messText2",
                   {Translate("ContinueTimeUpMess"), Translate("ContinueWrongAnswerMess")}});
    out.push_back(
        {"Continue/Panel/rubyText",
         {TranslateFormat("ContinueCost", {"2", "99999"}), TranslateFormat("ContinueCost", {"1", "1"}),
          TranslateFormat("ContinueCost", {"5", "2"})}});
    out.push_back(
        {"EndGame/Panel/title", {Translate("Congratulation"), Translate("OhNo"), Translate("GameOver")}});
    std::vector<std::string> leave;
    for (const char* coins : {"0", "1", "2", "5", "11", "3000000"})
        leave.push_back(TranslateFormat("ExitGameMess", {coins}));
    out.push_back({"LeaveGame/Panel/messageText", leave});
    out.push_back({"Toast/Background/Message",
                   {Translate("PressBackToQuit"), Translate("NotEnoughCoin"), Translate("NotEnoughRuby"),
                    Translate("Thankyou")}});
    std::vector<std::string> help = Sentences(Translate("ExpertHelpA"));
    for (auto& sentence : Sentences(Translate("ExpertHelpB"))) help.push_back(sentence);
    help.push_back(TranslateFormat("ExpertPlainAnswer", {quiz::AnswerLetter(3)}));
    help.push_back(Translate("ExpertPlainUnknown"));
    out.push_back({"ExpertAnswer/Panel/helpText", help});
    out.push_back(
        {"ExpertAnswer/Panel/portrait/answerBadge/answerText",
         {quiz::AnswerLetter(0), quiz::AnswerLetter(1), quiz::AnswerLetter(2), quiz::AnswerLetter(3)}});
    out.push_back({"Statistic/Panel/gamesTile/numGamesTxt", {"99999"}});
    out.push_back({"Statistic/Panel/questionsTile/numQuestTxt", {"999999"}});
    out.push_back({"Statistic/Panel/coinsTile/moneyTxt", {"999999999"}});
    out.push_back({"numWinTxt", {TranslateFormat("Wins", {"99999"})}});
    out.push_back({"numCorrectQuesTxt", {TranslateFormat("CorrectAnswer", {"999999"})}});
    out.push_back({"winRateTxt", {"100%"}});
    out.push_back({"reachedQuestTxt", {"16.0/15"}});
    out.push_back({"ExpertDetail/Panel/unlockTxt",
                   {TranslateFormat("FreeUnlockAt", {"17"}), Translate("UpgradeDesc")}});
    out.push_back({"ExpertDetail/Panel/nameTxt", {"Nell Quarrington", "Rufus Penhallow"}});
    out.push_back({"btnTxt", {Translate("UnlockNow"), Translate("Upgrade"), Translate("MaxLevel")}});
    out.push_back({"priceTxt", {"12"}});
    out.push_back({"countText", {TranslateFormat("ReviewCount", {"500"})}});
    out.push_back({"progressText", {TranslateFormat("ReviewProgress", {"500", "500"})}});
    std::string language = platform::Services().localization->Language();
    out.push_back({"reviewRow/questionText", Longest(language, true, 5)});
    out.push_back({"reviewRow/correctText", Longest(language, false, 5)});
    out.push_back({"ProfileBanner/strip/text",
                   {TranslateFormat("ProgressNotSaved", {"another program holds the lock"}),
                    TranslateFormat("ProgressNotSaved",
                                    {TranslateFormat("ProfileNotOpened", {"unable to open database file"})}),
                    Translate("ProgressSavedAgain")}});
    return out;
}

Node* FindPath(Node& root, std::string_view path) {
    std::string_view first = path.substr(0, path.find('/'));
    Node* node = root.FindInTree(first);
    if (node != nullptr && first.size() < path.size()) node = node->Find(path.substr(first.size() + 1));
    return node;
}

class TextsFit : public ::testing::TestWithParam<std::string_view> {};

TEST_P(TextsFit, EveryTextFitsItsWidgetAtTheDesignSize) {
    support::ProfileHarness profile;
    platform::Services().resources = std::make_shared<platform::desktop::FileResources>(QL_TEST_DATA_DIR);
    platform::Services().localization = std::make_shared<platform::desktop::JsonLocalization>();
    quiz::InstallPhraseResolver();
    quiz::SetLanguage(GetParam());

    // Every screen and dialog of the game, side by side in one tree: only their sizes matter here.
    engine::Engine engine;
    Node& root = engine.root();
    app::BuildHomeScene(root.AddChild("home"));
    quiz::BuildPlayScreen(root.AddChild("play"), quiz::PlayScreenData::Load());
    app::BuildReviewScene(root.AddChild("review"));
    app::BuildProfileNotice(root.AddChild("cannotOpen"),
                            {app::ProfileNotice::Kind::CannotOpen, "unable to open database file"});
    app::BuildProfileNotice(root.AddChild("otherSalts"), {app::ProfileNotice::Kind::OtherSalts, {}});
    app::BuildProfileBanner(root);
    // One review row, as the list makes them.
    auto* review = root.GetInChildren<quiz::ReviewController>();
    review->rowTemplate(*review->scrollRect->content);
    for (auto& child : root.children()) child->Stretch();
    quiz::SetLanguage(GetParam());  // what a builder set before a language change follows it too

    // A toast sizes itself to its text, up to its widest.
    auto box = [](const Text& text) {
        if (text.node().name() == "Message" && text.node().parent()->name() == "Background")
            return engine::Vec2{840, 140};
        return text.node().RectSize();
    };
    render::FontLibrary fonts;
    int checked = 0;
    auto check = [&](const Text& widget, const std::string& text) {
        if (text.empty()) return;
        ++checked;
        engine::Vec2 size = box(widget);
        Layout layout = LayOut(fonts, widget, text, size);
        EXPECT_TRUE(layout.fits) << PathOf(widget.node()) << " (" << size.x << "×" << size.y << ", "
                                 << widget.fontSize() << " down to " << widget.minFontSize() << "): \""
                                 << text << "\" takes " << layout.extent.x << "×" << layout.extent.y << " at "
                                 << layout.size
                                 << (layout.brokenWord.empty() ? ""
                                                               : ", breaking \"" + layout.brokenWord + "\"");
    };
    EachText(root, [&](Text& text) { check(text, text.text()); });
    // A button's label keeps clear of the button's rounded ends, however long the words of the language.
    EachText(root, [&](Text& text) {
        const Node& label = text.node();
        const Node* button = label.parent();
        if (text.text().empty() || label.name() != "label" || button == nullptr ||
            button->Get<engine::Button>() == nullptr)
            return;
        engine::Vec2 outer = button->RectSize();
        Layout layout = LayOut(fonts, text, text.text(), box(text));
        float side = (outer.x - static_cast<float>(layout.extent.x)) / 2;
        EXPECT_GE(side, outer.y * 0.25f) << PathOf(label) << ": \"" << text.text() << "\" leaves " << side
                                         << " at each side of " << outer.x << "×" << outer.y;
    });
    for (const RuntimeTexts& entry : TextsSetWhileRunning()) {
        Node* node = FindPath(root, entry.path);
        auto* widget = node != nullptr ? node->Get<Text>() : nullptr;
        if (widget == nullptr) {
            ADD_FAILURE() << "no text widget at " << entry.path;
            continue;
        }
        for (const auto& text : entry.texts) check(*widget, text);
    }
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFit, ::testing::ValuesIn(quiz::Prefs::LANGUAGES),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
