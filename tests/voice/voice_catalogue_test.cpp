// The voice list built from what the plugin reports: the three engine paths, the stored voice kept valid,
// the install hints, the panel's size, and the switch that lets the host speak.
#include "voice/voice_catalogue.h"

#include <gtest/gtest.h>

#include "support/play_harness.h"
#include "voice/select_voice_dialog.h"
#include "voice_fixture.h"

namespace quiz {
namespace {

using Labels = std::vector<std::string>;

// Builds the real dialog under a stretched screen node and hands its widgets to the catalogue one
// by one, so each test can call LoadVoices directly and read the result from the widgets, the
// preferences and the bridge.
class VoiceCatalogueTest : public testing::VoiceTest {
  protected:
    VoiceCatalogueTest() {
        engine::Node& screen = engine.root().AddChild("screen");
        screen.Stretch();
        voiceIcon = &screen.AddChild("voiceIcon");
        widgets = BuildSelectVoiceDialog(screen);
        catalogue.voiceIcon = voiceIcon;
        catalogue.voiceScrollRect = widgets.voiceScrollRect;
        catalogue.entryTemplate = widgets.entryTemplate;
        catalogue.frameSelectVoice = widgets.frameSelectVoice;
        catalogue.installLangMsg1 = widgets.installLangMsg1;
        catalogue.installLangMsg2 = widgets.installLangMsg2;
        catalogue.installLangBtnSetting = widgets.installLangBtnSetting;
        // Counts the choices in place of the game, which would read the question again.
        catalogue.onVoiceChosen = [this] { ++chosen; };
    }
    Labels EntryLabels() const {
        Labels out;
        for (VoiceButton* entry : catalogue.Entries()) out.push_back(entry->displayName);
        return out;
    }
    // These are the plugin's names, the form that is stored in the preferences; EntryLabels gives
    // what the player sees.
    Labels EntryNames() const {
        Labels out;
        for (VoiceButton* entry : catalogue.Entries()) out.push_back(entry->realName);
        return out;
    }
    bool Shown(engine::Node* node) const { return node->activeSelf(); }

    engine::Node* voiceIcon = nullptr;
    SelectVoiceWidgets widgets;
    // Shares the bridge of the base fixture, which is built and started before this member. That
    // is how the tests can see canSpeak change after a build.
    VoiceCatalogue catalogue{bridge};
    int chosen = 0;
};

constexpr const char* kGoogle = "com.google.android.tts";
constexpr const char* kSamsung = "com.samsung.SMT";

TEST_F(VoiceCatalogueTest, EachEngineListsTheLanguagesVoicesInItsOwnOrderAndLabels) {
    struct Case {
        const char* why;
        const char* engine;
        const char* installed;
        const char* stored;
        Labels labels;
        Labels names;
        const char* storedAfter;
    };
    // The Samsung case in numbers: m2 and m1 become male voices 1 and 2 in the plugin's order, f1
    // female voice 1, x plain voice 1, and the French and British ones are left out. On another
    // engine "EN-US-e-m9" is left out as well, since there the language is compared with its case,
    // and it uses up no number: f1 after it is "Voice 1".
    const Case cases[] = {
        {"Google, stored voice installed: the catalogue's order, numbered per gender",
         kGoogle,
         "en-us-g-f1|en-us-g-m2|en-us-g-m1|fr-fr-g-m1",
         "en-us-g-m2",
         {"Male voice 1", "Male voice 2", "Female voice 1"},
         {"en-us-g-m1", "en-us-g-m2", "en-us-g-f1"},
         "en-us-g-m2"},
        {"Google, stored voice not installed: the first catalogue voice installed",
         kGoogle,
         "en-us-g-f1|en-us-g-m2",
         "en-us-x-sfg#male_1-local",
         {"Male voice 1", "Female voice 1"},
         {"en-us-g-m2", "en-us-g-f1"},
         "en-us-g-m2"},
        {"Google, a voice of another language stored: kept",
         kGoogle,
         "en-us-g-m1|fr-fr-g-m1",
         "fr-fr-g-m1",
         {"Male voice 1"},
         {"en-us-g-m1"},
         "fr-fr-g-m1"},
        {"Samsung: males, then females, then the rest, each from 1",
         kSamsung,
         "en-us-s-f1|en-us-s-m2|en-us-s-x|en-us-s-m1|fr-fr-s-m1|en-gb-s-m1",
         "none",
         {"Male voice 1", "Male voice 2", "Female voice 1", "Voice 1"},
         {"en-us-s-m2", "en-us-s-m1", "en-us-s-f1", "en-us-s-x"},
         "en-us-s-m2"},
        {"another engine: the plugin's order, untranslated, from 0",
         "org.espeak.ng",
         "fr-fr-e-m1|en-us-e-m3|EN-US-e-m9|en-us-e-f1|en-us-e-m1",
         "en-us-e-m1",
         {"Voice 0", "Voice 1", "Voice 2"},
         {"en-us-e-m3", "en-us-e-f1", "en-us-e-m1"},
         "en-us-e-m1"},
    };
    // One voice per line, name and gender. Blank lines and spaces around a line do no harm,
    // "en-us-g-gone" is in no case's installed list, and "en-us-g-x" has no gender. Numbers go
    // only to voices that are listed, so m2 is "Male voice 2" although the missing one stands
    // between it and m1.
    catalogue.languageVoices[1] =
        "\n en-us-g-m1|m \nen-us-g-gone|m\nen-us-g-m2|m\n\nen-us-g-f1|f\nen-us-g-x\n";
    for (const Case& c : cases) {
        plugin->defaultEngine = c.engine;
        plugin->engines = c.engine;
        plugin->voiceNames = c.installed;
        // Stored before the build, which either keeps this name or replaces it with the first
        // voice listed.
        Prefs::SetVoiceName(c.stored);
        catalogue.LoadVoices();
        EXPECT_EQ(EntryLabels(), c.labels) << c.why;
        EXPECT_EQ(EntryNames(), c.names) << c.why;
        EXPECT_EQ(Prefs::VoiceName(), c.storedAfter) << c.why;
        EXPECT_TRUE(bridge.canSpeak) << c.why;
        // The plugin's raw answer is kept whole, with the voices of other languages too.
        EXPECT_EQ(catalogue.allVoiceNames, c.installed);
        // The stored voice's entry is marked, and only it.
        for (VoiceButton* entry : catalogue.Entries())
            EXPECT_EQ(entry->label->color(),
                      entry->realName == c.storedAfter ? VoiceButton::kSelected : VoiceButton::kNormal)
                << c.why << ": " << entry->realName;
        Frame();  // the old entries go at the end of the frame
    }
    // Only the Google path reads the catalogue text; there the line without a gender is logged and
    // left out, and the build goes on.
    EXPECT_TRUE(log->Count("catalogue line without a gender") > 0);
}

TEST_F(VoiceCatalogueTest, WhenNothingCanBeSpokenTheHostStaysSilentAndThePanelSaysWhy) {
    struct Case {
        const char* why;
        int language;
        int status;
        const char* engines;
        const char* defaultEngine;
        const char* languages;
        const char* voices;
        bool icon, list, msg1, msg2, settings;
    };
    // The first two cases hide the icon. The others keep it and differ in what the panel shows: an
    // install hint, with or without the settings button, or an empty list.
    const Case cases[] = {
        {"engine not ready", 1, 1, "x", "x", "en-us", "en-us-a", false, true, false, false, false},
        {"Arabic", 0, 0, "x", "x", "ar-eg", "ar-eg-a", false, true, false, false, false},
        {"language missing, Google installed but not the default", 1, 0, "com.google.android.tts|x", "x",
         "fr-fr", "fr-fr-a", true, false, true, false, true},
        {"language missing, Google is the default", 1, 0, kGoogle, kGoogle, "fr-fr", "fr-fr-a", true, false,
         false, true, true},
        {"Google with none of the catalogue's voices", 1, 0, kGoogle, kGoogle, "en-us", "en-us-other", true,
         false, false, true, false},
        {"another engine with no voice of the language", 1, 0, "x", "x", "en-us|fr-fr", "fr-fr-a", true, true,
         false, false, false},
    };
    // The only voice the catalogue knows for English; no case reports it, so a Google engine that
    // has the language still has nothing to list.
    catalogue.languageVoices[1] = "en-us-g-m1|m\n";
    for (const Case& c : cases) {
        // A first build that found voices, so that each case shows what it turns off.
        Prefs::SetLanguageIndex(1);
        *plugin = support::RecordingSpeech();
        // The plugin was just reset to its defaults, so nothing of the previous case carries over;
        // one plain English voice is enough for a build that can speak.
        plugin->voiceNames = "en-us-a-m1";
        catalogue.LoadVoices();
        Frame();
        ASSERT_TRUE(bridge.canSpeak);
        // No case reports this name, so a build that wrote a voice of its own over the stored one
        // would be noticed.
        Prefs::SetVoiceName("en-us-kept");
        // Taken after the first build, which has sized the panel for its single voice; a build
        // without the settings button must leave this height alone.
        float frameBefore = widgets.frameSelectVoice->size().y;

        Prefs::SetLanguageIndex(c.language);
        plugin->initStatus = c.status;
        plugin->engines = c.engines;
        plugin->defaultEngine = c.defaultEngine;
        plugin->languages = c.languages;
        plugin->voiceNames = c.voices;
        catalogue.LoadVoices();
        EXPECT_FALSE(bridge.canSpeak) << c.why;
        EXPECT_EQ(bridge.initStatus, c.status) << c.why;
        EXPECT_EQ(Shown(voiceIcon), c.icon) << c.why;
        // Without the icon the rest of the panel is not pinned down, so the other flags of those
        // two cases are never compared.
        if (!c.icon) continue;
        EXPECT_EQ(Shown(&widgets.voiceScrollRect->node()), c.list) << c.why;
        EXPECT_EQ(Shown(widgets.installLangMsg1), c.msg1) << c.why;
        EXPECT_EQ(Shown(widgets.installLangMsg2), c.msg2) << c.why;
        EXPECT_EQ(Shown(widgets.installLangBtnSetting), c.settings) << c.why;
        EXPECT_EQ(Prefs::VoiceName(), "en-us-kept") << c.why;
        // The install hints take a frame of 830; otherwise the panel keeps its size.
        EXPECT_EQ(widgets.frameSelectVoice->size().y, c.settings ? 830.0f : frameBefore) << c.why;
        // A build that got as far as the list empties it.
        Frame();
        // With the settings button shown, the build ends before it comes to the list, so the old
        // entry's fate is left open.
        if (!c.settings) {
            EXPECT_EQ(catalogue.voiceScrollRect->EntryCount(), 0) << c.why;
        }
    }
}

TEST_F(VoiceCatalogueTest, ThePanelFitsTheListUpToItsCap) {
    // Three entries of 100 with two gaps of 10 make 320. The frame would be 320 + 300 = 620, but
    // it is never lower than 680.
    EXPECT_EQ(VoiceCatalogue::SizePanel(100, 10, 3).list, 320);
    EXPECT_EQ(VoiceCatalogue::SizePanel(100, 10, 3).frame, 680);
    // Twelve entries would need 12 * 100 + 11 * 10 = 1310, so the list stops at 830 and the frame
    // is 830 + 300 = 1130.
    EXPECT_EQ(VoiceCatalogue::SizePanel(100, 10, 12).list, 830);
    EXPECT_EQ(VoiceCatalogue::SizePanel(100, 10, 12).frame, 1130);

    plugin->voiceNames = "en-us-a|en-us-b|en-us-c|en-us-d|en-us-e";
    catalogue.LoadVoices();
    // The same sum for a real build, with the height and spacing taken from the dialog so that a
    // change of layout does not break the test: five entries have four gaps.
    float h = widgets.entryTemplate->size().y;
    float s = widgets.voiceScrollRect->spacing;
    float list = std::min(5 * h + 4 * s, 830.0f);
    EXPECT_EQ(widgets.voiceScrollRect->node().size().y, list);
    EXPECT_EQ(widgets.frameSelectVoice->size().y, std::max(list + 300, 680.0f));
}

TEST_F(VoiceCatalogueTest, AClickedVoiceIsStoredWithItsLabelMarkedAndReadAgain) {
    plugin->voiceNames = "en-us-a|en-us-b|en-us-c";
    catalogue.LoadVoices();
    Frame();
    std::vector<VoiceButton*> entries = catalogue.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(Prefs::VoiceName(), "en-us-a");
    // The dialog must be up and its opening over before an entry can be clicked; 0.4 s is allowed
    // for that.
    controller->ShowDialog(DialogType::SelectVoice, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Advance(0.4);
    Click(entries[1]->node());
    EXPECT_EQ(Prefs::VoiceName(), "en-us-b");
    // The second entry, as this engine's labels count from 0.
    EXPECT_EQ(Prefs::VoiceDisplayName(), "Voice 1");
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(entries[0]->label->color(), VoiceButton::kNormal);
    EXPECT_EQ(entries[1]->label->color(), VoiceButton::kSelected);
    // Stored for English only.
    Prefs::SetLanguageIndex(2);
    EXPECT_NE(Prefs::VoiceName(), "en-us-b");
}

TEST_F(VoiceCatalogueTest, AResumeRebuildsOnlyWhenTheEngineChanged) {
    catalogue.LoadVoices();
    // Changed compares the plugin's present answers with those of the last build, so it is false
    // right after LoadVoices and turns true with the voices, the status or the languages.
    EXPECT_FALSE(catalogue.Changed());
    plugin->voiceNames += "|en-us-a-f9";
    EXPECT_TRUE(catalogue.Changed());
    // A new build takes over the longer voice list as the state to compare with.
    catalogue.LoadVoices();
    EXPECT_FALSE(catalogue.Changed());
    plugin->initStatus = -1;
    EXPECT_TRUE(catalogue.Changed());
    // Put back so that the last check depends on the languages alone.
    plugin->initStatus = 0;
    plugin->languages = "de-de";
    EXPECT_TRUE(catalogue.Changed());
}

}  // namespace
}  // namespace quiz
