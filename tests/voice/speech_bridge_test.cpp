// The bridge's calls to the plugin and its questions about the engine.
#include "voice/speech_bridge.h"

#include <gtest/gtest.h>

#include "voice_fixture.h"

namespace quiz {
namespace {

using SpeechBridgeTest = testing::VoiceTest;

TEST_F(SpeechBridgeTest, ThePluginStartsOnlyAboveVersion20) {
    // 20 and 21 lie on either side of the limit: at 20 the plugin hears nothing, at 21 Start and
    // Resume each make one call.
    for (int version : {19, 20, 21, 34}) {
        // The fixture's own bridge has already started the plugin, and its "init" would be counted
        // too.
        plugin->calls.clear();
        plugin->androidVersion = version;
        SpeechBridge fresh;
        fresh.Start();
        fresh.Resume();
        EXPECT_EQ(plugin->calls.size(), version > 20 ? 2u : 0u) << version;
        // The activity is kept even on versions where the plugin is not started.
        EXPECT_EQ(fresh.activity, platform::CurrentActivity());
    }
    EXPECT_EQ(plugin->initActivity, platform::CurrentActivity());
}

TEST_F(SpeechBridgeTest, SpeakSendsTheWholeVoiceNameItsFirstTwoFieldsAndTheRateOfTheLanguage) {
    bridge.canSpeak = true;
    bridge.speechRates[8] = 0.75f;
    Prefs::SetLanguageIndex(8);
    Prefs::SetVoiceName("vi-vn-espeak-ng-f2");
    bridge.Speak("Xin chào");
    bridge.Speak("now", false);
    // A dash with nothing after it still counts as two fields, so the text is spoken with an empty
    // country. A name without a dash, such as "english", would send no text at all.
    Prefs::SetVoiceName("vi-");
    bridge.Speak("empty country");
    // The leading "init" comes from the fixture's bridge, as the calls were not cleared here.
    EXPECT_EQ(plugin->calls,
              (std::vector<std::string>{"init", "speak(Xin chào|vi-vn-espeak-ng-f2|vi|vn|0.75|q)",
                                        "speak(now|vi-vn-espeak-ng-f2|vi|vn|0.75|flush)",
                                        "speak(empty country|vi-|vi||0.75|q)"}));
}

TEST_F(SpeechBridgeTest, WithoutAPluginNothingHappensAndTheEngineIsNeverReady) {
    // Taken out of the registry before the new bridge is made; the fixture still holds the plugin,
    // so its calls can be checked at the end.
    platform::Services().speech = nullptr;
    SpeechBridge none;
    none.Start();
    // Set by hand so that it is the absent plugin, and not this flag, that keeps Speak quiet.
    none.canSpeak = true;
    none.Speak("Hello");
    none.AddSilence(250);
    none.StopSpeaking();
    EXPECT_NE(none.GetInitStatus(), 0);
    EXPECT_FALSE(none.IsSpeaking());
    EXPECT_FALSE(none.HasVoiceLanguage());
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{"init"}));
}

TEST_F(SpeechBridgeTest, EnginesAreFoundByTheirPackageNameInAnyCase) {
    struct Case {
        const char* engines;
        const char* defaultEngine;
        bool hasGoogle, usingGoogle, usingSamsung;
    };
    // Installed and default engines are separate questions: in the first case Google is in the
    // list but Samsung is the default, so hasGoogle is true and usingGoogle false. Capitals differ
    // on purpose in both strings.
    const Case cases[] = {
        {"com.samsung.SMT|COM.Google.Android.TTS", "com.samsung.smt", true, false, true},
        {"com.google.android.tts", "Com.Google.Android.Tts", true, true, false},
        {"org.espeak.ng", "org.espeak.ng", false, false, false},
        {"", "", false, false, false},
    };
    for (const Case& c : cases) {
        plugin->engines = c.engines;
        plugin->defaultEngine = c.defaultEngine;
        EXPECT_EQ(bridge.HasGoogleTTS(), c.hasGoogle) << c.engines;
        EXPECT_EQ(bridge.IsUsingGoogleTTS(), c.usingGoogle) << c.defaultEngine;
        EXPECT_EQ(bridge.IsUsingSamsungTTS(), c.usingSamsung) << c.defaultEngine;
    }
}

TEST_F(SpeechBridgeTest, TheLanguageIsSpokenWhenAnInstalledLanguageIsPartOfItsCodeString) {
    struct Case {
        int language;
        const char* installed;
        bool has;
    };
    // An installed language counts when it is found inside the code string, whatever its case:
    // "EN-US" matches the start of "en-us/en-gb/en". Empty pieces must not count, since an empty
    // text is part of every string and would make the last English case true.
    const Case cases[] = {
        {1, "fr-fr|EN-US", true},  // "en-us/en-gb/en"
        {1, "||en||", true},      {1, "de-de|fr", false}, {1, "", false},
        {8, "vi-vn", true},       {9, "pt-pt", true},
    };
    for (const Case& c : cases) {
        Prefs::SetLanguageIndex(c.language);
        plugin->languages = c.installed;
        EXPECT_EQ(bridge.HasVoiceLanguage(), c.has) << c.language << " " << c.installed;
    }
}

TEST(SpeechBridge, VoicesAreMatchedExactlyAndGenderedByTheirLastLetterBeforeDigits) {
    EXPECT_TRUE(SpeechBridge::HasVoice({"en-us-a", "en-us-b"}, "en-us-b"));
    EXPECT_FALSE(SpeechBridge::HasVoice({"en-us-a"}, "EN-US-A"));
    struct Case {
        const char* name;
        int gender;
    };
    // Trailing digits are skipped first: "en-us-f12" comes down to 'f', which gives 1, while 'm'
    // gives 0 and another letter 2. A name with no letter left gives 0, the same as a male voice.
    const Case cases[] = {{"en-us-f12", 1}, {"en-us-m", 0}, {"en-us-z3", 2}, {"123", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(SpeechBridge::GetSamsungGender(c.name), c.gender) << c.name;
}

}  // namespace
}  // namespace quiz
