#pragma once
// The host voice on its own: a fresh memory profile, the game's phrases and data, a recording speech
// plugin in the registry, and a bridge started on it. Calls read back in short: "Hello" for a spoken
// text, "50ms" for a pause, "stop".
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/json_localization.h"
#include "records/prefs.h"
#include "support/fake_speech.h"
#include "support/ui_fixture.h"
#include "ui/phrases.h"
#include "voice/speech_bridge.h"

namespace quiz::testing {

class VoiceTest : public UiTest {
  protected:
    VoiceTest() {
        platform::Services().speech = plugin;
        platform::Services().localization = std::make_shared<platform::desktop::JsonLocalization>();
        InstallPhraseResolver();
        Prefs::SetLanguageIndex(1);
        bridge.languageCodes = VoiceData().languageCodes;
        bridge.speechRates.fill(1);
        bridge.Start();
    }

    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const std::string& call : plugin->calls) {
            if (call.rfind("speak(", 0) == 0) {
                out.push_back(call.substr(6, call.find('|') - 6));
            } else if (call.rfind("silence(", 0) == 0) {
                out.push_back(call.substr(8, call.size() - 9) + "ms");
            } else if (call == "stop") {
                out.push_back(call);
            }
        }
        return out;
    }

    std::shared_ptr<support::RecordingSpeech> plugin = std::make_shared<support::RecordingSpeech>();
    SpeechBridge bridge;
};

}  // namespace quiz::testing
