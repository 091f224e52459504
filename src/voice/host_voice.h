#pragma once
// The host's voice on the play screen: the bridge to the speech plugin, the reading script and the voice
// catalogue, with the screen data they share. A part of the play screen's controller.
#include "voice/reading_script.h"
#include "voice/speech_bridge.h"
#include "voice/voice_catalogue.h"
#include "voice/voice_data.h"

namespace quiz {

class HostVoice {
  public:
    HostVoice() = default;
    HostVoice(const HostVoice&) = delete;
    HostVoice& operator=(const HostVoice&) = delete;

    SpeechBridge speech;
    ReadingScript script{speech};
    VoiceCatalogue catalogue{speech};

    void SetScreenData(const VoiceData& data) {
        speech.speechRates = data.speechRates;
        speech.languageCodes = data.languageCodes;
        script.threeDots = data.threeDots;
        catalogue.languageVoices = data.languageVoices;
    }
};

}  // namespace quiz
