#pragma once
// The voice list of the voice dialog, built from what the speech plugin reports, and the switch that
// lets the host speak: speech is on (canSpeak) only after a build that found a voice.
//
// A build (LoadVoices) hides the voice button while the engine is not ready or the language is Arabic;
// shows the install hints and the settings button when the engine cannot speak the language; otherwise
// lists the installed voices of the language, corrects a stored voice that is not installed to the
// first of them, and sizes the panel to the list.
//   Google engine   the language's catalogue, in its order, of the voices installed: "Male voice 1",
//                   "Male voice 2", "Female voice 1" …
//   Samsung engine  the voices whose names start with the language's prefix, males first, then
//                   females, then the rest, each numbered from 1
//   any other       those voices in the plugin's order, "Voice 0", "Voice 1" … (untranslated, from 0)
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "ui/scroll_list.h"
#include "voice/speech_bridge.h"
#include "voice/voice_button.h"
#include "voice/voice_data.h"

namespace quiz {

class VoiceCatalogue {
  public:
    static constexpr float kMaxListHeight = 830;
    static constexpr float kFrameAroundList = 300;
    static constexpr float kMinFrameHeight = 680;
    // The frame while it shows the install hints.
    static constexpr float kInstallFrameHeight = 830;

    explicit VoiceCatalogue(SpeechBridge& speech) : speech_(speech) {}

    // Screen data: the Google engine's catalogue text of each language.
    std::array<std::string, VoiceData::kLanguages> languageVoices;

    // Widgets of the voice dialog and the play screen (set by the screen's builder).
    engine::Node* voiceIcon = nullptr;
    ScrollList* voiceScrollRect = nullptr;
    // The look of one entry: its height is an entry's height.
    engine::Node* entryTemplate = nullptr;
    engine::Node* frameSelectVoice = nullptr;
    engine::Node* installLangMsg1 = nullptr;
    engine::Node* installLangMsg2 = nullptr;
    engine::Node* installLangBtnSetting = nullptr;

    // State between builds.
    bool hasVoiceLanguage = false;
    std::string allVoiceNames;

    // A voice was picked from the list (the host reads the question again).
    std::function<void()> onVoiceChosen;

    void LoadVoices();
    // The app is back in the foreground: whether the engine's state, its languages or its voice list
    // differ from the last build's.
    bool Changed();
    // The entries of the last build, in order.
    std::vector<VoiceButton*> Entries() const;
    // The widgets the builder left unset, by name.
    void MissingWidgets(std::vector<std::string>& missing) const;

    struct PanelSize {
        float list;
        float frame;
    };
    // The heights of the list and the frame for `count` entries of height `entry`, `spacing` apart.
    static PanelSize SizePanel(float entry, float spacing, int count);

  private:
    struct Entry {
        std::string label;
        std::string realName;
    };
    std::vector<Entry> GoogleEntries(const std::vector<std::string>& installed) const;
    std::vector<Entry> PrefixEntries(const std::vector<std::string>& installed);
    void ShowInstallHints();
    void ClearList();

    SpeechBridge& speech_;
};

}  // namespace quiz
