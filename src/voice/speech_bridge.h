#pragma once
// The play screen's bridge to the speech plugin: the plugin's calls as the game makes them, and the few
// questions about the engine that the voice catalogue asks. Main thread only; nothing here waits for
// speech. Without a plugin installed every call does nothing and the engine never reports ready.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/speech.h"
#include "voice/voice_data.h"

namespace quiz {

class SpeechBridge {
  public:
    static constexpr std::string_view kGoogleEngine = "com.google.android.tts";
    static constexpr std::string_view kSamsungEngine = "com.samsung.smt";
    // The plugin is started only above this version.
    static constexpr int kMinVersion = 20;

    platform::Activity activity = 0;
    std::shared_ptr<platform::SpeechPlugin> utils;
    // Set by the voice catalogue once a voice is selected; Speak says nothing while it is false.
    bool canSpeak = false;
    // The last getInitStatus.
    int initStatus = 0;
    std::array<float, VoiceData::kLanguages> speechRates{};
    std::array<std::string, VoiceData::kLanguages> languageCodes;

    // The play screen starts: takes the installed plugin and starts it.
    void Start();
    // The app is back in the foreground: starts the plugin again.
    void Resume();

    // Queues `text` in the stored voice at the language's rate; nothing while speech is off (canSpeak,
    // MCEnabled) or the stored voice name has fewer than two fields.
    void Speak(std::string_view text, bool queueAdd = true);
    void AddSilence(std::int64_t milliseconds);
    void StopSpeaking();

    bool IsSpeaking();
    std::string GetDefaultEngine();
    std::string GetEngines();
    std::string GetAvailableLanguages();
    std::string GetVoiceNames();
    // Not ready (-1) without a plugin.
    int GetInitStatus();
    void OpenTTSSettings();
    void CopyToClipboard(std::string_view text);

    bool HasGoogleTTS();
    bool IsUsingGoogleTTS();
    bool IsUsingSamsungTTS();
    // Whether the engine can speak the current language: some installed language is part of its code
    // string (both lower-cased).
    bool HasVoiceLanguage();

    static bool HasVoice(const std::vector<std::string>& voiceNames, std::string_view voiceName);
    // From the last character back, digits skipped: "m" 0 (male), "f" 1 (female), else 2; empty or only
    // digits 0.
    static int GetSamsungGender(std::string_view voiceName);
};

// `text` split at `separator`, empty entries dropped.
std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);
std::string ToLower(std::string_view text);

}  // namespace quiz
