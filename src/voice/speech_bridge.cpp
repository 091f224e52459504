/*
 * Passes the game's speech requests to the plugin held in `utils`, and answers with an empty
 * string, false or -1 when there is none. Start has to run first, since it fetches both the plugin
 * and the activity that later calls use. Speak also depends on the stored voice name and on the
 * rate table, which must be filled from the screen data. The questions about engines and languages
 * are substring searches in lower-cased text from the plugin.
 */
#include "voice/speech_bridge.h"

#include <algorithm>

#include "platform/registry.h"
#include "records/prefs.h"

namespace quiz {

std::vector<std::string> SplitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound includes text.size() so that a trailing separator ends the loop normally. "a||b"
    // gives "a" and "b"; "a|" gives "a" alone.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters pass through
        // intact.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void SpeechBridge::Start() {
    activity = platform::CurrentActivity();
    utils = platform::Services().speech;
    if (utils && utils->getAndroidVersion() > kMinVersion) utils->init(activity);
}

void SpeechBridge::Resume() {
    // Reuses the plugin and activity from Start; before Start `utils` is null and nothing happens.
    if (utils && utils->getAndroidVersion() > kMinVersion) utils->init(activity);
}

void SpeechBridge::Speak(std::string_view text, bool queueAdd) {
    if (!canSpeak || !Prefs::MCEnabled() || !utils) return;
    std::string voiceName = Prefs::VoiceName();
    // The language and the country are the name's first two fields, empty ones included.
    std::size_t first = voiceName.find('-');
    // "en-US-x" gives "en" and "US", and so does "en-US", where the country runs to the end. A
    // name without a hyphen, such as "en", is not spoken.
    if (first == std::string::npos) return;
    std::size_t second = voiceName.find('-', first + 1);
    // The pieces are views into `voiceName`, which therefore has to live until the speak call
    // returns.
    std::string_view name = voiceName;
    std::string_view language = name.substr(0, first);
    std::string_view country =
        name.substr(first + 1, second == std::string::npos ? std::string_view::npos : second - first - 1);
    int index = std::clamp(Prefs::LanguageIndex(), 0, VoiceData::kLanguages - 1);
    utils->speak(text, voiceName, language, country, speechRates[static_cast<std::size_t>(index)], queueAdd);
}

void SpeechBridge::AddSilence(std::int64_t milliseconds) {
    if (utils) utils->addSilence(milliseconds);
}

void SpeechBridge::StopSpeaking() {
    if (utils) utils->stop();
}

bool SpeechBridge::IsSpeaking() {
    return utils && utils->isSpeaking();
}

std::string SpeechBridge::GetDefaultEngine() {
    return utils ? utils->getDefaultEngine() : std::string();
}

std::string SpeechBridge::GetEngines() {
    return utils ? utils->getEngines() : std::string();
}

std::string SpeechBridge::GetAvailableLanguages() {
    return utils ? utils->getAvailableLanguages() : std::string();
}

std::string SpeechBridge::GetVoiceNames() {
    return utils ? utils->getVoiceNames() : std::string();
}

int SpeechBridge::GetInitStatus() {
    // Any value but 0 makes the voice catalogue treat the engine as not ready, so -1 keeps speech
    // off.
    return utils ? utils->getInitStatus() : -1;
}

void SpeechBridge::OpenTTSSettings() {
    if (utils) utils->openTTSSettings(activity);
}

void SpeechBridge::CopyToClipboard(std::string_view text) {
    if (utils) utils->copyToClipboard(activity, text);
}

bool SpeechBridge::HasGoogleTTS() {
    // The text is lower-cased because the engine constants are written in lower case and `find` is
    // case-sensitive.
    return ToLower(GetEngines()).find(kGoogleEngine) != std::string::npos;
}

bool SpeechBridge::IsUsingGoogleTTS() {
    return ToLower(GetDefaultEngine()).find(kGoogleEngine) != std::string::npos;
}

bool SpeechBridge::IsUsingSamsungTTS() {
    return ToLower(GetDefaultEngine()).find(kSamsungEngine) != std::string::npos;
}

bool SpeechBridge::HasVoiceLanguage() {
    std::string available = GetAvailableLanguages();
    if (available.empty()) return false;
    int index = std::clamp(Prefs::LanguageIndex(), 0, VoiceData::kLanguages - 1);
    std::string codes = ToLower(languageCodes[static_cast<std::size_t>(index)]);
    // Dropping empty entries matters here: an empty string is found in every string and would make
    // any language count as installed. With codes "vi/vie", an installed list of "fr|VI" matches
    // on its second entry.
    for (const std::string& entry : SplitNonEmpty(available, '|')) {
        if (codes.find(ToLower(entry)) != std::string::npos) return true;
    }
    return false;
}

bool SpeechBridge::HasVoice(const std::vector<std::string>& voiceNames, std::string_view voiceName) {
    return std::find(voiceNames.begin(), voiceNames.end(), voiceName) != voiceNames.end();
}

int SpeechBridge::GetSamsungGender(std::string_view voiceName) {
    for (auto it = voiceName.rbegin(); it != voiceName.rend(); ++it) {
        // Trailing digits are only a running number: "x-f01" skips "1" and "0", meets "f" and
        // gives 1. The catalogue uses the result as a sort key and as an array index, so it must
        // stay within 0 to 2.
        if (*it >= '0' && *it <= '9') continue;
        if (*it == 'm') return 0;
        if (*it == 'f') return 1;
        return 2;
    }
    return 0;
}

}  // namespace quiz
