// The host's voice on the real espeak-ng plugin: how long after ReadQuestion the first synthesised
// sample reaches the audio device (target: at most 30 ms), and how much main-thread time queueing a whole
// question with its four answers costs (target: at most 5 ms). The device is the game's own mixer on
// SDL's disk driver (writing to /dev/null in real time), behind a sink that notes when the first samples
// are handed to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "platform/desktop/espeak_speech.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "records/prefs.h"
#include "voice/reading_script.h"
#include "voice/speech_bridge.h"
#include "voice/voice_data.h"

namespace {

using Clock = std::chrono::steady_clock;

class FirstSample final : public platform::SpeechSink {
  public:
    FirstSample() {
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        mixer_->Open();
    }
    void PushSpeech(const std::int16_t* samples, std::size_t count, int rate) override {
        mixer_->PushSpeech(samples, count, rate);
        std::lock_guard lock(mutex_);
        if (!seen_ && count > 0) {
            seen_ = true;
            at_ = Clock::now();
        }
    }
    void ClearSpeech() override { mixer_->ClearSpeech(); }
    bool IsSpeaking() override { return mixer_->IsSpeaking(); }
    void Reset() {
        std::lock_guard lock(mutex_);
        seen_ = false;
    }
    bool Seen(Clock::time_point& at) {
        std::lock_guard lock(mutex_);
        at = at_;
        return seen_;
    }

  private:
    std::shared_ptr<platform::desktop::SdlAudio> mixer_ =
        std::make_shared<platform::desktop::SdlAudio>("disk", true);
    std::mutex mutex_;
    bool seen_ = false;
    Clock::time_point at_{};
};

struct Host {
    Host() {
        platform::Services().store = std::make_shared<platform::MemoryStore>();
        quiz::Prefs::SetLanguageIndex(1);
        engine->init(platform::CurrentActivity());
        engine->WaitUntilStarted(60);
        quiz::Prefs::SetVoiceName("en-us-espeak-ng-m1");
        platform::Services().speech = engine;
        quiz::VoiceData data;
        bridge.speechRates = data.speechRates;
        bridge.languageCodes = data.languageCodes;
        bridge.Start();
        bridge.canSpeak = true;
        script.threeDots = data.threeDots;
    }
    ~Host() {
        engine->stop();
        platform::ResetServices();
    }
    void Read() {
        script.ReadQuestion("Which river flows through Vienna, Budapest and Belgrade?");
        script.ReadAnswer(0, "The Rhine", true);
        script.ReadAnswer(1, "The Elbe", true);
        script.ReadAnswer(2, "The Danube", true);
        script.ReadAnswer(3, "The Vistula", true);
    }

    std::shared_ptr<FirstSample> sink = std::make_shared<FirstSample>();
    std::shared_ptr<platform::desktop::EspeakSpeech> engine =
        std::make_shared<platform::desktop::EspeakSpeech>(sink);
    quiz::SpeechBridge bridge;
    quiz::ReadingScript script{bridge};
};

// From ReadQuestion (a question with its answers queued) to the first sample at the device.
void ReadQuestionToFirstSample(benchmark::State& state) {
    Host host;
    double worst = 0;
    for (auto _ : state) {
        host.sink->Reset();
        Clock::time_point start = Clock::now();
        host.Read();
        Clock::time_point at{};
        while (!host.sink->Seen(at)) {
        }
        double seconds = std::chrono::duration<double>(at - start).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        state.PauseTiming();
        host.engine->stop();
        host.engine->WaitUntilSynthesised(60);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(ReadQuestionToFirstSample)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

// The main thread's part: the stop, the clauses, the letters, the answers and the pauses, all queued.
void QueueQuestionWithAnswers(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        host.Read();
        state.PauseTiming();
        host.engine->stop();
        host.engine->WaitUntilSynthesised(60);
        state.ResumeTiming();
    }
}
BENCHMARK(QueueQuestionWithAnswers)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

}  // namespace
