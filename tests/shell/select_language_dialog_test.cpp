/*
 * Runs the language dialog on the real home screen with the shipped phrases, from a profile
 * without a stored language. A test first sets the device's locale through the environment, then
 * builds the screen, waits for the dialog and chooses or closes. The results are read from the
 * texts in the node tree, the stored preference and the logged event names. Language indices and
 * button positions are two different numberings, joined by LanguageOrder. The locale must be set
 * before Build, because the starting language is derived from it.
 */
#include "shell/select_language_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/desktop/json_localization.h"
#include "platform/desktop/process_environment.h"
#include "platform/registry.h"
#include "questions/game_state.h"
#include "records/prefs.h"
#include "shell/home_screen.h"
#include "support/ui_fixture.h"
#include "ui/phrases.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

using testing::Sound;

// The device's locale for one test, read through the desktop's environment.
class DeviceLocale {
  public:
    // The old value is copied into a string because the pointer from getenv may not survive the
    // setenv that follows. An unset variable leaves saved_ empty, which the destructor tells apart
    // from a variable set to empty text.
    explicit DeviceLocale(const char* locale) {
        platform::Services().environment = std::make_shared<platform::desktop::ProcessEnvironment>();
        if (const char* old = std::getenv("LC_ALL")) saved_ = old;
        setenv("LC_ALL", locale, 1);
    }
    // The environment belongs to the whole process, so the earlier state is put back, or the
    // variable removed if there was none, to keep later tests independent of this locale.
    ~DeviceLocale() {
        if (saved_) {
            setenv("LC_ALL", saved_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    // A copy would restore the variable at its own end, while the original is still in use.
    DeviceLocale(const DeviceLocale&) = delete;
    DeviceLocale& operator=(const DeviceLocale&) = delete;

  private:
    std::optional<std::string> saved_;
};

// Parameters are ignored, since these tests compare only which events came and in what order.
struct Events final : platform::Analytics {
    std::vector<std::string> names;
    void LogEvent(std::string_view name, const platform::AnalyticsParams&) override {
        names.emplace_back(name);
    }
};

// The home screen on a profile that has never stored a language, with the shipped phrases.
class LanguageDialogTest : public testing::UiTest {
  protected:
    LanguageDialogTest() {
        platform::Services().localization = std::make_shared<platform::desktop::JsonLocalization>();
        platform::Services().analytics = events;
        InstallPhraseResolver();
    }
    void Build() {
        BuildHomeScreen(engine.root());
        Frame();
    }
    // The next start: the screen built anew.
    void Rebuild() {
        // The frame after Destroy lets the old screen leave the tree, so that lookups by name do
        // not find its nodes instead of the new ones.
        engine.root().Find("homeScreen")->Destroy();
        Frame();
        Build();
    }
    // The first node of that name, then the path below it; a missing node fails the test.
    engine::Node& Find(std::string_view path) {
        // For "SelectLanguage/Panel/title" the first part is searched in the whole tree and
        // "Panel/title" below it. Without a slash, find returns npos and substr takes the whole
        // path.
        std::string_view first = path.substr(0, path.find('/'));
        engine::Node* node = engine.root().FindInTree(first);
        if (node != nullptr && first.size() < path.size()) node = node->Find(path.substr(first.size() + 1));
        if (node == nullptr) throw std::runtime_error("no node " + std::string(path));
        return *node;
    }
    std::string TextOf(std::string_view path) { return Find(path).GetInChildren<engine::Text>()->text(); }
    bool Showing() { return controller->IsDialogShowing(DialogType::SelectLanguage); }
    // The button that selects a language index.
    engine::Node& ButtonFor(int language) {
        // The order lists the language index for each button position. Italian, for example, is
        // language 5 but sits on languageButton4.
        const auto& order = LanguageOrder();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == language) return Find("languageButton" + std::to_string(i));
        }
        throw std::logic_error("no button");
    }
    engine::Color LabelColour(int language) {
        return ButtonFor(language).Find("label")->Get<engine::Text>()->color();
    }
    bool Highlights(int language) {
        // Position alone is not enough for a match, as it is relative to the anchor; both must
        // equal those of the button.
        engine::Node& highlight = Find("highlight");
        return highlight.activeSelf() && highlight.position() == ButtonFor(language).position() &&
               highlight.anchorMin() == ButtonFor(language).anchorMin();
    }

    std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST_F(LanguageDialogTest, TheFirstStartOpensItOnTheDevicesLanguageAndHighlightsThatButtonAFifthLater) {
    DeviceLocale italian("it_IT.UTF-8");
    Build();
    // At 0.12 s the dialog is already open but the highlight is still hidden; by 0.32 s the
    // highlight has moved to the button.
    Advance(0.12);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(TextOf("SelectLanguage/Panel/title"), "Scegli la lingua");
    EXPECT_EQ(TextOf("playButton"), "Gioca");
    EXPECT_EQ(LabelColour(5), ui::kGold);
    EXPECT_EQ(LabelColour(1), engine::Color::White());
    EXPECT_FALSE(Find("highlight").activeSelf());
    Advance(0.2);
    EXPECT_TRUE(Highlights(5));
    // One button per language, each named in its own language.
    std::vector<std::string> names;
    for (int i = 0; i < Prefs::LANGUAGE_COUNT; ++i)
        names.push_back(TextOf("languageButton" + std::to_string(i)));
    EXPECT_EQ(names,
              (std::vector<std::string>{"Deutsch", "English", "Español", "Français", "Italiano", "Magyar",
                                        "Português", "Română", "Tiếng Việt", "Русский", "العربية", "हिन्दी"}));
}

TEST_F(LanguageDialogTest, AChoiceSwitchesEveryTextAtOnceIncludingTheDialogsOwnAndKeepsTheCaches) {
    DeviceLocale italian("it_IT.UTF-8");
    // The value marks the static cache: if choosing a language emptied it, the 40 would be gone at
    // the end. GameState::Clear then removes it for later tests.
    GameState::totalQuestions[3] = 40;
    Build();
    Advance(0.5);
    sounds.clear();
    Click(ButtonFor(0));
    // No time passes between the click and these checks, so the texts have to change within the
    // click itself.
    EXPECT_EQ(TextOf("SelectLanguage/Panel/title"), "اختر لغتك");
    EXPECT_EQ(TextOf("SelectLanguage/Panel/okButton"), "حسنًا");
    EXPECT_EQ(TextOf("playButton"), "العب");
    EXPECT_EQ(Prefs::LanguageIndex(), 0);
    EXPECT_TRUE(Prefs::IsChooseLanguage());
    EXPECT_EQ(LabelColour(0), ui::kGold);
    EXPECT_EQ(LabelColour(5), engine::Color::White());
    EXPECT_TRUE(Highlights(0));
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundButton::Button2, 0.5f}}));
    Click(ButtonFor(11));
    EXPECT_EQ(TextOf("playButton"), "खेलें");
    Click(Find("SelectLanguage/Panel/closeButton"));
    Advance(0.4);
    EXPECT_FALSE(Showing());
    // The event is logged on closing and names the final language, so the earlier switch to Arabic
    // leaves no event of its own.
    EXPECT_EQ(events->names, (std::vector<std::string>{"SelectLanguage_Hindi"}));
    EXPECT_EQ(GameState::totalQuestions[3], 40) << "only the settings dialog empties the caches";
    GameState::Clear();
}

// However it closes, the language shown becomes the stored choice, and the next start does not ask.
TEST_F(LanguageDialogTest, ClosingWithoutAChoiceStoresTheDerivedLanguageAndTheNextStartDoesNotAsk) {
    struct Case {
        const char* how;
        std::vector<std::string> events;
    };
    // Both buttons log the language on the way out, while the back key stores it without an event.
    const Case cases[] = {
        {"closeButton", {"SelectLanguage_Italian"}}, {"okButton", {"SelectLanguage_Italian"}}, {"back", {}}};
    DeviceLocale italian("it_IT.UTF-8");
    for (const Case& c : cases) {
        // The pass before has stored a language, so the key is deleted to make the dialog come up
        // again.
        store->DeleteKey("current_language");
        events->names.clear();
        Build();
        Advance(0.5);
        ASSERT_TRUE(Showing()) << c.how;
        // Showing the derived language does not store it; that happens only when the dialog
        // closes.
        EXPECT_FALSE(Prefs::IsChooseLanguage());
        if (std::string(c.how) == "back") {
            Back();
        } else {
            Click(Find(std::string("SelectLanguage/Panel/") + c.how));
        }
        Advance(0.4);
        EXPECT_FALSE(Showing()) << c.how;
        EXPECT_TRUE(Prefs::IsChooseLanguage()) << c.how;
        // The default of -1 is no language index, so a missing entry cannot pass for a stored one.
        EXPECT_EQ(store->GetInt("current_language", -1), 5) << c.how;
        EXPECT_EQ(events->names, c.events) << c.how;
        Rebuild();
        Advance(0.5);
        EXPECT_FALSE(Showing()) << c.how;
        // The next pass builds its own home screen, so this one has to be out of the tree first.
        engine.root().Find("homeScreen")->Destroy();
        Frame();
    }
}

TEST_F(LanguageDialogTest, ADeviceInHindiOrJapaneseStartsInEnglish) {
    // Hindi is on offer as a language, yet a Hindi device still starts in English; Japanese is not
    // on offer at all.
    for (const char* locale : {"hi_IN.UTF-8", "ja_JP.UTF-8"}) {
        // The locale is restored at the end of each pass. The dialog is left unanswered, so
        // nothing is stored and the second pass is asked as well.
        DeviceLocale device(locale);
        Build();
        Advance(0.5);
        ASSERT_TRUE(Showing()) << locale;
        EXPECT_EQ(platform::Services().localization->Language(), "English") << locale;
        EXPECT_EQ(TextOf("playButton"), "Play") << locale;
        EXPECT_TRUE(Highlights(1)) << locale;
        engine.root().Find("homeScreen")->Destroy();
        Frame();
    }
}

}  // namespace
}  // namespace quiz
