#pragma once
// The host's voice on the desktop: espeak-ng behind the speech plugin's calls, synthesising into memory
// and handing the samples to a sink (the audio device's speech channel).
//
// espeak-ng keeps its state per process and is not safe across threads, so each plugin's own worker
// thread makes every espeak-ng call (start, voice list, synthesis) and a process-wide lock keeps two
// plugins (tests) from meeting inside it. The engine starts once per process and is never shut down:
// its shutdown does not return in synchronous mode.
//
// The main thread only queues. `speak` and `addSilence` append to the worker's queue; `stop` moves a
// generation number on, empties the queue and clears the sink, and the worker drops whatever it makes
// for an older generation (the synthesis callback aborts). Samples reach the sink as they are made, a
// few tens of milliseconds at a time, so the first words sound while the rest is still being made.
//
// Voice names: "<language>-<country>[-<dialect>]-espeak-ng-<variant>", one for each espeak-ng voice and
// each of the male (m1, m2 …) and female (f1, f2 …) variants it ships: "en-us-espeak-ng-m3",
// "vi-vn-espeak-ng-f2". A name that is not installed speaks with the first voice of its language and
// country, or not at all, with one log line.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech.h"

namespace platform::desktop {

class EspeakSpeech final : public SpeechPlugin {
  public:
    static constexpr const char* kEngine = "org.espeak.ng";
    // Above 20, so the game starts the plugin.
    static constexpr int kAndroidVersion = 34;
    // getInitStatus before the engine is ready, and after it could not start.
    static constexpr int kStarting = 1;
    static constexpr int kFailed = -1;
    // The engine's normal pace, in words per minute, and the range it accepts.
    static constexpr int kNormalWordsPerMinute = 175;
    static constexpr int kMinWordsPerMinute = 80;
    static constexpr int kMaxWordsPerMinute = 450;

    // `sink`: where the speech goes; none (a muted game) synthesises nothing. `dataPath`: espeak-ng's
    // data folder; empty for the installed one.
    explicit EspeakSpeech(std::shared_ptr<SpeechSink> sink, std::string dataPath = {});
    ~EspeakSpeech() override;
    EspeakSpeech(const EspeakSpeech&) = delete;
    EspeakSpeech& operator=(const EspeakSpeech&) = delete;

    int getAndroidVersion() override { return kAndroidVersion; }
    void init(Activity activity) override;
    int getInitStatus() override;
    std::string getEngines() override { return kEngine; }
    std::string getDefaultEngine() override { return kEngine; }
    std::string getAvailableLanguages() override;
    std::string getVoiceNames() override;
    int speak(std::string_view text, std::string_view voiceName, std::string_view language,
              std::string_view country, float rate, bool addToQueue) override;
    void addSilence(std::int64_t milliseconds) override;
    void stop() override;
    bool isSpeaking() override;
    void openTTSSettings(Activity activity) override;
    void copyToClipboard(Activity activity, std::string_view text) override;

    // Asked to start (init) and not started or failed yet.
    bool starting();
    // For tools, tests and simulated time, which may wait; the game's frames never do. Each gives up
    // after `timeoutSeconds`.
    // Until the engine has started or failed; the status.
    int WaitUntilStarted(double timeoutSeconds);
    // Until everything queued has been synthesised and handed to the sink; false on the timeout.
    bool WaitUntilSynthesised(double timeoutSeconds);
    // The rate of the samples handed to the sink (0 before the engine has started).
    int sampleRate() const { return sampleRate_; }

    // espeak-ng's words per minute for a plugin rate (1 is normal); out of range or not a number: the
    // nearest usable pace.
    static int WordsPerMinute(float rate);

  private:
    struct Voice {
        std::string name;        // as the game sees it
        std::string espeakName;  // "gmw/en-US+m3"
        std::string language;    // "en-us": the name's first two fields
    };
    struct Job {
        bool silence = false;
        std::string text;
        std::string voice;  // espeak-ng's name
        int wordsPerMinute = kNormalWordsPerMinute;
        std::int64_t samples = 0;  // of a silence
        std::uint64_t generation = 0;
    };

    void Run();
    // Worker: starts the engine (once per process) and lists the voices.
    void Start();
    void ListVoices();
    void Synthesise(const Job& job);
    // Worker: hands samples of `generation` to the sink; false once that generation has been stopped.
    bool Deliver(const std::int16_t* samples, std::size_t count, std::uint64_t generation);
    static int SynthCallback(short* samples, int count, void* events);
    // Main thread: writes the worker's news (start, failure) to the log, once each.
    void Report();
    const Voice* FindVoice(std::string_view name, std::string_view language, std::string_view country);

    const std::shared_ptr<SpeechSink> sink_;
    const std::string dataPath_;

    std::mutex mutex_;  // what follows, up to pushMutex_
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    bool busy_ = false;  // the worker has a job in hand, of this generation:
    std::uint64_t busyGeneration_ = 0;
    bool quit_ = false;
    bool relist_ = false;
    bool restart_ = false;
    int status_ = kStarting;
    std::string news_;  // a line for the log, written by the main thread
    std::vector<Voice> voices_;
    std::string voiceNames_;
    std::string languages_;

    // Held while samples go to the sink and while stop clears it, so nothing stopped is ever pushed.
    std::mutex pushMutex_;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<int> sampleRate_{0};

    // Main thread only.
    std::thread worker_;
    bool reported_ = false;
    std::set<std::string, std::less<>> warnedVoices_;
};

}  // namespace platform::desktop
