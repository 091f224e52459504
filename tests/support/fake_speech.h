/*
 * Stands in for the speech plugin on both sides of a test: the public fields are the answers the
 * code under test will get, and `calls` is what it did. Actions append to that one list, so the
 * order of speech, silences and stops can be checked together. Queries such as getInitStatus just
 * return their field and leave no entry. Spoken() depends on the text format that speak() writes.
 */
#pragma once
// A speech plugin that records every call, one line each, and answers the engine questions with what a
// test sets: "speak(Hello|en-us-x|en|us|1|q)", "silence(250)", "stop", "init".
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/speech.h"

namespace support {

class RecordingSpeech final : public platform::SpeechPlugin {
  public:
    int androidVersion = 30;
    int initStatus = 0;
    std::string engines = "org.espeak.ng";
    std::string defaultEngine = "org.espeak.ng";
    std::string languages = "en-us|vi-vn|fr-fr";
    std::string voiceNames = "en-us-a-m1|en-us-a-f1|vi-vn-a-m1|fr-fr-a-m1";
    // Neither speak() nor stop() changes this; a test sets it to play the start or end of an
    // utterance.
    bool speaking = false;

    std::vector<std::string> calls;

    int getAndroidVersion() override { return androidVersion; }
    void init(platform::Activity activity) override {
        calls.push_back("init");
        initActivity = activity;
    }
    int getInitStatus() override { return initStatus; }
    std::string getEngines() override { return engines; }
    std::string getDefaultEngine() override { return defaultEngine; }
    std::string getAvailableLanguages() override { return languages; }
    std::string getVoiceNames() override { return voiceNames; }
    int speak(std::string_view text, std::string_view voiceName, std::string_view language,
              std::string_view country, float rate, bool addToQueue) override {
        // The stream's default number format drops trailing zeros: a rate of 1.0 is recorded as
        // "1", 0.5 as "0.5".
        std::ostringstream line;
        line << "speak(" << text << "|" << voiceName << "|" << language << "|" << country << "|" << rate
             << "|" << (addToQueue ? "q" : "flush") << ")";
        calls.push_back(line.str());
        return 0;
    }
    void addSilence(std::int64_t milliseconds) override {
        calls.push_back("silence(" + std::to_string(milliseconds) + ")");
    }
    void stop() override { calls.push_back("stop"); }
    bool isSpeaking() override { return speaking; }
    void openTTSSettings(platform::Activity) override { calls.push_back("openTTSSettings"); }
    void copyToClipboard(platform::Activity, std::string_view text) override {
        calls.push_back("copyToClipboard(" + std::string(text) + ")");
    }

    // Only the spoken texts, in order.
    std::vector<std::string> Spoken() const {
        std::vector<std::string> out;
        for (const auto& call : calls) {
            // Six is the length of "speak(". In "speak(Hello|en-us-x|..." the first '|' is at 11,
            // so substr(6, 5) gives "Hello"; a text under test must therefore hold no '|' itself.
            if (call.rfind("speak(", 0) == 0) out.push_back(call.substr(6, call.find('|') - 6));
        }
        return out;
    }

    // Stays 0 until init() hands over an activity.
    platform::Activity initActivity = 0;
};

}  // namespace support
