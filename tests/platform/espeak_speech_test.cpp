// The espeak-ng plugin for real: what it reports, what a phrase sounds like, how fast stop silences a
// device that plays what it queued (the game's own mixer, on SDL's disk driver writing to /dev/null in
// real time), and speak/stop from the main thread while the worker synthesises.
#include "platform/desktop/espeak_speech.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/sdl_audio.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;

// Collects log lines for counting. The mutex is needed because the speech worker may log while the
// test thread counts. Each line gets its level as a prefix, so a test can require "error: " or
// "info: " along with the text; levels other than Error are recorded as info.
struct Lines final : Log {
    std::mutex mutex;
    std::vector<std::string> lines;
    void Write(LogLevel level, std::string_view line) override {
        std::lock_guard lock(mutex);
        lines.push_back((level == LogLevel::Error ? "error: " : "info: ") + std::string(line));
    }
    int Count(std::string_view part) {
        std::lock_guard lock(mutex);
        int n = 0;
        // Counts lines that contain the part, not occurrences, so a line that repeats it still
        // adds one.
        for (const auto& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

// A stand-in for the audio device's speech channel: samples queue up, and a device thread takes one
// buffer of them every buffer's worth of real time, as a sound card would, noting which buffers held
// any sound. Without the thread it only collects what it is given.
class Device final : public SpeechSink {
  public:
    static constexpr std::size_t kBuffer = 1024;

    void PushSpeech(const std::int16_t* samples, std::size_t count, int rate) override {
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), samples, samples + count);
        // This total keeps growing through clears and playback, so a test can compare two readings
        // to learn whether new samples arrived in between.
        pushed_ += count;
        rate_ = rate;
    }
    void ClearSpeech() override {
        std::lock_guard lock(mutex_);
        // Only the waiting samples go. The total pushed and the record of played buffers stay, so
        // positions a test noted earlier remain valid.
        queue_.clear();
    }
    bool IsSpeaking() override {
        std::lock_guard lock(mutex_);
        // Without the device thread the queue empties only by ClearSpeech, so speech that has been
        // pushed counts as being heard until then.
        return !queue_.empty();
    }

    // Call it at most once: assigning to a std::thread that is still running ends the program.
    void Play() {
        player_ = std::thread([this] {
            while (!quit_) {
                bool sound = false;
                int rate = 0;
                {
                    std::lock_guard lock(mutex_);
                    // A queue that runs dry ends the buffer early, but the buffer is still
                    // recorded, as silent if it held nothing. The record therefore keeps pace with
                    // time, and an index into it marks a moment.
                    for (std::size_t i = 0; i < kBuffer && !queue_.empty(); ++i) {
                        // Any nonzero sample makes the buffer count as sounding. Pauses are queued
                        // as zeros and so count as silence.
                        sound = sound || queue_.front() != 0;
                        queue_.pop_front();
                    }
                    buffers_.push_back(sound);
                    // Before the first push there is no rate, and the fallback keeps the division
                    // below from dividing by zero.
                    rate = rate_ > 0 ? rate_ : 22050;
                }
                played_.fetch_add(1);
                // At 22050 samples a second, 1024 samples last 46439 microseconds. The sleep is
                // outside the lock, so pushing and clearing do not wait for a buffer to pass.
                std::this_thread::sleep_for(std::chrono::microseconds(kBuffer * 1'000'000 / rate));
            }
        });
    }
    ~Device() override {
        // The flag is set before the join, or the loop would never end. The join waits out the
        // current sleep and has to finish before the members that the thread uses are destroyed.
        quit_ = true;
        if (player_.joinable()) player_.join();
    }

    int played() const { return played_.load(); }
    // Buffers from `from` on that held sound.
    int SoundingSince(int from) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (std::size_t i = static_cast<std::size_t>(from); i < buffers_.size(); ++i)
            n += buffers_[i] ? 1 : 0;
        return n;
    }
    std::size_t pushed() {
        std::lock_guard lock(mutex_);
        return pushed_;
    }
    std::vector<std::int16_t> Queued() {
        std::lock_guard lock(mutex_);
        return {queue_.begin(), queue_.end()};
    }

  private:
    // Guards the queue, the buffer record, the total and the rate. The two atomics are used
    // outside it.
    std::mutex mutex_;
    std::deque<std::int16_t> queue_;
    std::vector<bool> buffers_;
    std::size_t pushed_ = 0;
    int rate_ = 0;
    std::atomic<int> played_{0};
    std::atomic<bool> quit_{false};
    std::thread player_;
};

// The game's audio device on SDL's disk driver, playing in real time into /dev/null, with a tap that
// notes which mixed buffers held any sound.
class Mixer {
  public:
    Mixer() {
        // SDL reads these variables when it opens the device, so they are set before Open. With
        // the delay variable gone, the disk driver waits one buffer's real duration between
        // writes; a leftover value would change the pace that the tests measure.
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        unsetenv("SDL_DISKAUDIODELAY");
        audio->Open();
        // The tap runs on the mixer's thread while the test reads the record, hence the lock. The
        // scan for sound needs no lock and stops at the first nonzero sample.
        audio->SetTap([this](const std::int16_t* samples, std::size_t count) {
            bool sound = false;
            for (std::size_t i = 0; i < count && !sound; ++i) sound = samples[i] != 0;
            std::lock_guard lock(mutex_);
            buffers_.push_back(sound);
        });
    }
    // The tap holds a pointer to this object, and its mutex and record are destroyed before the
    // audio device is. Taking the tap off first keeps a late buffer from reaching them.
    ~Mixer() { audio->SetTap(nullptr); }
    int mixed() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(buffers_.size());
    }
    int SoundingSince(int from) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (std::size_t i = static_cast<std::size_t>(from); i < buffers_.size(); ++i)
            n += buffers_[i] ? 1 : 0;
        return n;
    }

    std::shared_ptr<SdlAudio> audio = std::make_shared<SdlAudio>("disk", true);

  private:
    std::mutex mutex_;
    std::vector<bool> buffers_;
};

class EspeakSpeechTest : public ::testing::Test {
  protected:
    // The log is in place before a test body creates its plugin, so lines written during start-up
    // are captured as well.
    EspeakSpeechTest() { Services().log = log; }
    ~EspeakSpeechTest() override { ResetServices(); }

    // A started plugin and the first voice of `prefix`.
    std::string Start(EspeakSpeech& speech, std::string_view prefix = "en-us-") {
        speech.init(CurrentActivity());
        // init does not hand back the outcome; the start is awaited here, for up to 30 seconds,
        // and 0 means ready. Voice names are read after that.
        EXPECT_EQ(speech.WaitUntilStarted(30), 0);
        std::string names = speech.getVoiceNames();
        std::size_t at = names.find(prefix);
        if (at == std::string::npos) return {};
        // Names are joined by '|'. For the last name find returns npos, and the huge length that
        // results is cut by substr to the end of the string.
        return names.substr(at, names.find('|', at) - at);
    }
    // Running out of time is not reported, so a caller has to check the condition again
    // afterwards.
    static void WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
    }

    std::shared_ptr<Lines> log = std::make_shared<Lines>();
    std::shared_ptr<Device> device = std::make_shared<Device>();
};

TEST_F(EspeakSpeechTest, ListsItsVoicesAsLanguageCountryRestWithMaleAndFemaleVariants) {
    EspeakSpeech speech(device);
    EXPECT_EQ(speech.getAndroidVersion() > 20, true);
    EXPECT_EQ(speech.getDefaultEngine(), "org.espeak.ng");
    EXPECT_NE(speech.getInitStatus(), 0) << "not ready before init";
    Start(speech);
    // A bar at both ends lets every name be sought as "|name|", the first and last included, and
    // keeps "en-us" from matching inside a longer name.
    std::string names = "|" + speech.getVoiceNames() + "|";
    for (const char* voice :
         {"|en-us-espeak-ng-m1|", "|en-us-espeak-ng-f2|", "|vi-vn-espeak-ng-m3|", "|vi-vn-espeak-ng-f2|",
          "|de-de-espeak-ng-m1|", "|pt-br-espeak-ng-f1|", "|hi-in-espeak-ng-m1|", "|ro-ro-espeak-ng-f1|"})
        EXPECT_NE(names.find(voice), std::string::npos) << voice;
    std::string languages = "|" + speech.getAvailableLanguages() + "|";
    for (const char* language : {"|en-us|", "|en-gb|", "|vi-vn|", "|fr-fr|", "|hu-hu|", "|ru-ru|"})
        EXPECT_NE(languages.find(language), std::string::npos) << language;
    EXPECT_EQ(log->Count("info: speech: espeak-ng"), 1);
}

TEST_F(EspeakSpeechTest, AShortPhraseBecomesSpeechThatIsHeardUntilItsLastSample) {
    EspeakSpeech speech(device);
    std::string voice = Start(speech);
    ASSERT_EQ(voice, "en-us-espeak-ng-m1");
    EXPECT_FALSE(speech.isSpeaking());
    speech.speak("Hello, and welcome", voice, "en", "us", 1.0f, true);
    EXPECT_TRUE(speech.isSpeaking()) << "from the moment it is queued";
    speech.addSilence(250);
    ASSERT_TRUE(speech.WaitUntilSynthesised(30));

    // The device thread has not been started, so everything synthesised is still in the queue and
    // can be measured whole.
    std::vector<std::int16_t> pcm = device->Queued();
    ASSERT_EQ(speech.sampleRate(), 22050);
    // The pause is 250 * 22050 / 1000 = 5512 samples and half a second is 11025, so more than
    // 16537 are required.
    ASSERT_GT(pcm.size(), 250u * 22050 / 1000 + 22050 / 2) << "half a second of words and the pause";
    double sum = 0;
    int peak = 0;
    for (std::size_t i = 0; i + 250 * 22050 / 1000 < pcm.size(); ++i) {
        sum += double(pcm[i]) * pcm[i];
        peak = std::max(peak, std::abs(int(pcm[i])));
    }
    // The sum covers the words alone but is divided by the full length, pause included. The result
    // is a little below the words' own level, which makes the check slightly stricter.
    EXPECT_GT(std::sqrt(sum / double(pcm.size())), 300) << "the words are loud enough to hear";
    EXPECT_LT(peak, 32767) << "and do not clip";
    // Exact zeros in the last 5512 samples show that the pause was queued behind the words and in
    // full.
    for (std::size_t i = pcm.size() - 250 * 22050 / 1000; i < pcm.size(); ++i) ASSERT_EQ(pcm[i], 0) << i;

    // Heard until the device has played it all.
    EXPECT_TRUE(speech.isSpeaking());
    // Synthesis is already finished here, so speaking can end only through the device emptying the
    // queue.
    device->Play();
    WaitFor([&] { return !speech.isSpeaking(); });
    EXPECT_FALSE(speech.isSpeaking());
}

// Voices that reach full scale at espeak-ng's own level stay well under it, with room for the music.
TEST_F(EspeakSpeechTest, LoudVoicesStayUnderFullScaleAndQuietOnesAreHeard) {
    struct Case {
        const char* voice;
        const char* text;
    };
    const Case cases[] = {
        {"vi-vn-espeak-ng-m4", "Dãy núi Dolomites nằm ở nước nào"},
        {"vi-vn-espeak-ng-m7", "Sông nào chảy qua thành phố Huế"},
        {"en-us-espeak-ng-f5", "Which river flows through Vienna"},
    };
    EspeakSpeech speech(device);
    Start(speech);
    // Nothing plays the queue out, so phrases pile up in it. This index marks where the current
    // one begins and keeps louder earlier phrases out of its measurements.
    std::size_t from = 0;
    for (const Case& c : cases) {
        std::string name = c.voice;
        // Language and country are cut from the voice's name: "vi-vn-espeak-ng-m4" gives "vi" and
        // "vn".
        speech.speak(c.text, name, name.substr(0, 2), name.substr(3, 2), 1.0f, true);
        ASSERT_TRUE(speech.WaitUntilSynthesised(30));
        std::vector<std::int16_t> pcm = device->Queued();
        int peak = 0;
        double sum = 0;
        for (std::size_t i = from; i < pcm.size(); ++i) {
            peak = std::max(peak, std::abs(int(pcm[i])));
            sum += double(pcm[i]) * pcm[i];
        }
        // The ceiling is int(26213.6) + 1 = 26214, one step of allowance for rounding. The floor
        // below asks for a mean level of about 1311, so a voice cannot pass by being turned down
        // to nothing.
        EXPECT_LE(peak, int(0.8 * 32767) + 1) << c.voice;
        EXPECT_GT(std::sqrt(sum / double(pcm.size() - from)), 0.04 * 32767) << c.voice;
        from = pcm.size();
    }
}

// A long reading is synthesised a little ahead of the ear, not held whole; while nothing plays it out
// (the game in the background) synthesis is not held up.
TEST_F(EspeakSpeechTest, SynthesisKeepsASecondAheadOfWhatIsHeardAndRunsFreeWhilePaused) {
    Mixer mixer;
    ASSERT_TRUE(mixer.audio->isOpen());
    EspeakSpeech speech(mixer.audio);
    std::string voice = Start(speech);
    // The queue must hold far more than the two seconds measured, or reaching its end would look
    // like synthesis being held back.
    for (int i = 0; i < 6; ++i)
        speech.speak("This sentence is one of many that the host would read for a very long time", voice,
                     "en", "us", 1.0f, true);
    double most = 0;
    auto until = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < until) {
        // The highest fill is what counts: it must pass half a second to show a reserve, and stay
        // under 1.3 to show the limit of about one second with some room for a chunk already under
        // way.
        most = std::max(most, mixer.audio->QueuedSeconds());
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_GT(most, 0.5) << "synthesis keeps ahead";
    EXPECT_LT(most, 1.3) << "but not by the whole reading (some 25 s)";
    // The wait has to run out, which proves that part of the reading is still to be synthesised
    // when the pause begins.
    EXPECT_FALSE(speech.WaitUntilSynthesised(0.5));

    mixer.audio->SetPaused(true);
    // While paused the mixer reports 0 seconds queued although it keeps the samples: more than 10
    // seconds reappear once it resumes. Synthesis that paces itself by this figure therefore finds
    // no reason to wait.
    EXPECT_EQ(mixer.audio->QueuedSeconds(), 0);
    EXPECT_TRUE(speech.WaitUntilSynthesised(30)) << "nothing plays out: the rest is queued at once";
    mixer.audio->SetPaused(false);
    EXPECT_GT(mixer.audio->QueuedSeconds(), 10);
    speech.stop();
}

TEST_F(EspeakSpeechTest, StopDuringALongQueueSilencesTheMixerWithinOneBuffer) {
    Mixer mixer;
    ASSERT_TRUE(mixer.audio->isOpen());
    EspeakSpeech speech(mixer.audio);
    std::string voice = Start(speech);
    for (int i = 0; i < 8; ++i) {
        speech.speak("This sentence is one of many that the host would read for a very long time", voice,
                     "en", "us", 1.0f, true);
        speech.addSilence(50);
    }
    // Three sounding buffers place the stop in the middle of audible speech, not before the first
    // sample has arrived.
    WaitFor([&] { return mixer.SoundingSince(0) >= 3; });
    ASSERT_GE(mixer.SoundingSince(0), 3) << "speech is playing";
    // Taken before the stop, so a buffer mixed between the two lines is counted too; that is the
    // one the limit below allows.
    int before = mixer.mixed();
    speech.stop();
    EXPECT_FALSE(speech.isSpeaking());
    // Long enough for samples the worker pushes late to be heard. At least 8 further buffers must
    // pass, otherwise silence could just mean a stalled device.
    std::this_thread::sleep_for(400ms);
    EXPECT_GE(mixer.mixed() - before, 8) << "the device went on mixing";
    EXPECT_LE(mixer.SoundingSince(before), 1) << "only the buffer being mixed at the stop";
    EXPECT_FALSE(speech.isSpeaking());
}

// Run under ThreadSanitizer by `make check` (the tsan preset): the main thread, the worker and the
// mixer's thread all at the speech queue.
TEST_F(EspeakSpeechTest, AThousandSpeakStopCyclesWhileTheWorkerSynthesises) {
    Mixer mixer;
    // The mixer plays; a collecting sink beside it tells what arrived.
    struct Both final : SpeechSink {
        std::shared_ptr<SpeechSink> mixer;
        std::shared_ptr<Device> counted;
        void PushSpeech(const std::int16_t* samples, std::size_t count, int rate) override {
            mixer->PushSpeech(samples, count, rate);
            counted->PushSpeech(samples, count, rate);
        }
        void ClearSpeech() override {
            mixer->ClearSpeech();
            counted->ClearSpeech();
        }
        // Only the mixer is asked, because the collecting device is not playing and would report
        // speech until the next clear.
        bool IsSpeaking() override { return mixer->IsSpeaking(); }
    };
    auto both = std::make_shared<Both>();
    both->mixer = mixer.audio;
    both->counted = device;
    EspeakSpeech speech(both);
    std::string voice = Start(speech);
    for (int i = 0; i < 1000; ++i) {
        // The total before the phrase. Every fiftieth cycle, 20 of the 1000, waits for it to grow;
        // the others stop at once, often before the worker has begun.
        std::size_t before = device->pushed();
        speech.speak("Cycle " + std::to_string(i) + ", the quick brown fox", voice, "en", "us", 1.5f, true);
        speech.addSilence(20);
        // Now and then the stop comes once the worker is well into the phrase.
        if (i % 50 == 0) WaitFor([&] { return device->pushed() > before; }, 2s);
        // The result does not matter here. The call puts one more reader at the shared state
        // between speak and stop.
        speech.isSpeaking();
        speech.stop();
    }
    // The worker must have finished with the cancelled phrases before the total is read, or their
    // late samples would be credited to the last phrase.
    ASSERT_TRUE(speech.WaitUntilSynthesised(30));
    std::size_t pushed = device->pushed();
    EXPECT_FALSE(speech.isSpeaking());
    // The engine is still sound: a last phrase is spoken whole, and heard.
    int mixed = mixer.mixed();
    speech.speak("Still here", voice, "en", "us", 1.0f, true);
    ASSERT_TRUE(speech.WaitUntilSynthesised(30));
    // 2000 samples are about a tenth of a second, more than a stray fragment would bring.
    EXPECT_GT(device->pushed(), pushed + 2000);
    WaitFor([&] { return !speech.isSpeaking(); });
    EXPECT_GT(mixer.SoundingSince(mixed), 0);
}

TEST_F(EspeakSpeechTest, AVoiceThatIsNotInstalledSpeaksWithItsLanguageOrNotAtAllWithOneLogLine) {
    EspeakSpeech speech(device);
    Start(speech);
    // The second round repeats both requests to show that each missing voice is logged once, while
    // the return values stay the same: 0 where the language has another voice, -1 where it has
    // none.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(speech.speak("Hello", "en-us-x-sfg#male_1-local", "en", "us", 1.0f, true), 0);
        EXPECT_EQ(speech.speak("Hello", "xx-yy-gone", "xx", "yy", 1.0f, true), -1);
    }
    ASSERT_TRUE(speech.WaitUntilSynthesised(30));
    EXPECT_EQ(log->Count("info: speech: voice 'en-us-x-sfg#male_1-local' is not installed; speaking with "
                         "en-us-espeak-ng-m1"),
              1);
    EXPECT_EQ(log->Count("error: speech: no voice for 'xx-yy-gone'"), 1);
    EXPECT_GT(device->pushed(), 0u);
}

TEST_F(EspeakSpeechTest, WithoutItsDataTheEngineReportsFailureOnceAndSaysNothing) {
    // The folder exists but is empty, so the failure comes from the absent voice data and not from
    // a bad path.
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "quizladder-no-espeak-data";
    std::filesystem::create_directories(empty);
    EspeakSpeech speech(device, empty.string());
    speech.init(CurrentActivity());
    EXPECT_EQ(speech.WaitUntilStarted(30), EspeakSpeech::kFailed);
    EXPECT_EQ(speech.getInitStatus(), EspeakSpeech::kFailed);
    EXPECT_EQ(speech.getVoiceNames(), "");
    EXPECT_EQ(speech.getAvailableLanguages(), "");
    EXPECT_EQ(speech.speak("Hello", "en-us-espeak-ng-m1", "en", "us", 1.0f, true), -1);
    // Calls after a failed start have to return without waiting for a worker that will not speak,
    // and must leave the sink untouched.
    speech.addSilence(100);
    speech.stop();
    EXPECT_FALSE(speech.isSpeaking());
    EXPECT_EQ(device->pushed(), 0u);
    EXPECT_EQ(log->Count("error: speech: espeak-ng has no voice data"), 1);
    std::filesystem::remove_all(empty);
}

TEST_F(EspeakSpeechTest, MutedItSynthesisesNothing) {
    EspeakSpeech speech(nullptr);
    std::string voice = Start(speech);
    // With no sink speak still reports success, so callers need no special case for mute. Nothing
    // is queued, and isSpeaking is false at once.
    EXPECT_EQ(speech.speak("Hello", voice, "en", "us", 1.0f, true), 0);
    speech.addSilence(100);
    EXPECT_FALSE(speech.isSpeaking());
}

TEST_F(EspeakSpeechTest, TheClipboardIsSDLsAndTheSettingsAreALogLine) {
    EspeakSpeech speech(device);
    // SDL's clipboard needs the video subsystem, which is not up yet, so the copy fails and leaves
    // one error line.
    speech.copyToClipboard(CurrentActivity(), "no window yet");
    EXPECT_EQ(log->Count("error: clipboard: "), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    speech.copyToClipboard(CurrentActivity(), "Ottawa");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Ottawa");
    // SDL allocates the returned text and the caller has to release it with SDL_free.
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    speech.openTTSSettings(CurrentActivity());
    EXPECT_EQ(log->Count("info: speech: the desktop has no speech settings"), 1);
}

TEST(EspeakPace, RatesMapToWordsPerMinuteWithinTheEnginesRange) {
    struct Case {
        float rate;
        int wpm;
    };
    // The rate multiplies 175: 0.8 gives 140 and 2.0 gives 350. Beyond the range it is clamped, so
    // 0.1 (17.5) becomes 80 and 10 (1750) becomes 450. Zero, negative, NaN and infinite rates are
    // not clamped but fall back to 175, which is why infinity does not give 450.
    const Case cases[] = {{1.0f, 175}, {2.0f, 350},  {0.8f, 140},          {0.1f, 80},     {10.0f, 450},
                          {0.0f, 175}, {-1.0f, 175}, {std::nanf(""), 175}, {INFINITY, 175}};
    for (const Case& c : cases) EXPECT_EQ(EspeakSpeech::WordsPerMinute(c.rate), c.wpm) << c.rate;
}

}  // namespace
}  // namespace platform::desktop
