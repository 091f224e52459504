/*
 * Turns queued text and pauses into 16-bit samples on one worker thread and passes them to a sink.
 * The first init starts the worker, which starts the engine and builds the voice list; speak and
 * addSilence are dropped until that has set the status to 0. A job then goes from the queue
 * through Synthesise, the synthesis callback and Level to Deliver, which paces it against what the
 * sink still holds. Each job carries the generation current when it was queued, and stop or the
 * destructor advances that number to make work in hand worthless. Locks nest in one order: the
 * engine's mutex, then pushMutex_, then mutex_.
 */
#include "platform/desktop/espeak_speech.h"

#include <SDL.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/log.h"

namespace platform::desktop {
namespace {

// The callback gets samples this many milliseconds at a time: short, so the first words sound early.
constexpr int kBufferMilliseconds = 40;
constexpr double kAheadSeconds = 1.0;
// In samples. A silence goes out in pieces of this size so that Deliver can notice a stop between
// two of them.
constexpr std::size_t kSilenceChunk = 1024;
// The level. Some espeak-ng voices (Vietnamese most) clip at its own normal loudness (100), so it makes
// them quieter, and the samples are brought back up by kGain; the peaks that would then come near full
// scale are bent softly under kCeiling, which leaves the host room beside the music and the effects.
constexpr int kVolume = 65;
constexpr double kGain = 1.4;
// Measured after the gain, so bending begins at input peaks of about 0.43 of full scale (0.6 /
// 1.4).
constexpr double kKnee = 0.6;
constexpr double kCeiling = 0.8;

// espeak-ng's state is the process's: every plugin's worker takes turns at it.
struct EspeakProcess {
    std::mutex mutex;
    bool started = false;
    int sampleRate = 0;
    std::string version;
    std::string dataPath;
    std::string voice;  // the voice and pace last set
    int wordsPerMinute = 0;
};
// The static is built on first use, and the language makes that safe when two workers arrive
// together. Its fields may be touched only with its mutex held.
EspeakProcess& TheEngine() {
    static EspeakProcess engine;
    return engine;
}

// The synthesis callback runs on the worker that called espeak_Synth.
thread_local EspeakSpeech* tCurrent = nullptr;
// The generation of the job being synthesised, which the callback compares with the plugin's
// current one.
thread_local std::uint64_t tGeneration = 0;

// Countries of the languages whose espeak-ng voice names no region.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kCountries = {{{"ar", "eg"},
                                                                                       {"de", "de"},
                                                                                       {"en", "gb"},
                                                                                       {"es", "es"},
                                                                                       {"fr", "fr"},
                                                                                       {"hi", "in"},
                                                                                       {"hu", "hu"},
                                                                                       {"it", "it"},
                                                                                       {"pt", "pt"},
                                                                                       {"ro", "ro"},
                                                                                       {"ru", "ru"},
                                                                                       {"vi", "vn"}}};

// Changes ASCII letters only and ignores the locale; other bytes pass through as they are.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "en-us" stays; "vi" becomes "vi-vn"; "vi-vn-x-south" stays.
std::string WithCountry(const std::string& tag) {
    if (tag.find('-') != std::string::npos) return tag;
    for (auto [language, country] : kCountries) {
        if (tag == language) return tag + "-" + std::string(country);
    }
    // A language missing from the table doubles its own code: "sv" becomes "sv-sv". The result
    // thus has at least two fields, which ListVoices counts on when it cuts out the language and
    // country.
    return tag + "-" + tag;
}

// "m3" and "f2": the male and female variants. Males first, then females, each by number.
bool IsGenderVariant(std::string_view name) {
    // The size test comes first because name[0] needs a character, and it also rejects a bare "m",
    // on which std::stoi would throw when the variants are sorted.
    if (name.size() < 2 || (name[0] != 'm' && name[0] != 'f')) return false;
    return std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A sample at kGain, bent under kCeiling above kKnee (of full scale); the slope is 1 at the knee.
std::int16_t Level(std::int16_t sample) {
    // Worked through: 8192 is 0.25 of full scale, 0.35 after the gain, under the knee, so it
    // leaves as 11468. A full-scale 32767 becomes 1.4, then 0.6 + 0.2 * tanh(4), about 0.7999, and
    // leaves as about 26209.
    double x = sample / 32768.0 * kGain;
    double magnitude = std::abs(x);
    if (magnitude > kKnee)
        magnitude = kKnee + (kCeiling - kKnee) * std::tanh((magnitude - kKnee) / (kCeiling - kKnee));
    // The magnitude stays below kCeiling or at most at kKnee, so the cast cannot overflow;
    // copysign gives back the sign that abs removed.
    return static_cast<std::int16_t>(std::lround(std::copysign(magnitude, x) * 32767.0));
}

// The plugin's lists are single strings with '|' between entries; no entries give an empty string.
std::string Join(const std::vector<std::string>& entries) {
    std::string out;
    for (const auto& entry : entries) {
        if (!out.empty()) out += '|';
        out += entry;
    }
    return out;
}

}  // namespace

EspeakSpeech::EspeakSpeech(std::shared_ptr<SpeechSink> sink, std::string dataPath)
    : sink_(std::move(sink)), dataPath_(std::move(dataPath)) {}

// The order matters: quit_ is set under the lock so the worker cannot miss it, and advancing the
// generation makes a running synthesis or a wait in Deliver give up. Only then can join return
// promptly.
EspeakSpeech::~EspeakSpeech() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        queue_.clear();
    }
    generation_.fetch_add(1);
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Rate 1 gives 175; 3 gives 525, held to 450; 0.2 gives 35, raised to 80. Zero, negative and
// non-finite rates get the normal pace.
int EspeakSpeech::WordsPerMinute(float rate) {
    if (!std::isfinite(rate) || rate <= 0) return kNormalWordsPerMinute;
    double wpm = std::round(static_cast<double>(rate) * kNormalWordsPerMinute);
    return static_cast<int>(std::clamp(wpm, double{kMinWordsPerMinute}, double{kMaxWordsPerMinute}));
}

void EspeakSpeech::init(Activity /*activity*/) {
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { Run(); });
        return;
    }
    // Started already: look again at what is installed (or try again after a failure).
    {
        std::lock_guard lock(mutex_);
        if (status_ == kFailed) {
            // Going back to kStarting lets callers wait for the new attempt, and clearing
            // reported_ lets its outcome reach the log.
            restart_ = true;
            status_ = kStarting;
            reported_ = false;
        } else {
            // The status and the old lists stay in use until the worker swaps in the new ones.
            relist_ = true;
        }
    }
    wake_.notify_all();
}

void EspeakSpeech::Run() {
    Start();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The predicate also covers flags and jobs that were set while the worker was busy and
            // not waiting.
            wake_.wait(lock, [this] { return quit_ || relist_ || restart_ || !queue_.empty(); });
            if (quit_) break;
            if (restart_ || relist_) {
                bool restart = restart_;
                restart_ = relist_ = false;
                // Start and ListVoices lock mutex_ themselves, and it is not recursive. A restart
                // needs no separate relist, since a successful Start ends in ListVoices.
                lock.unlock();
                if (restart) {
                    Start();
                } else {
                    ListVoices();
                }
                continue;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, so no other thread can see an empty queue and an
            // idle worker while this job is in hand.
            busy_ = true;
            busyGeneration_ = job.generation;
        }
        // stop may have run between the pop and here; a job it overtook is skipped.
        if (job.generation == generation_.load()) Synthesise(job);
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

void EspeakSpeech::Start() {
    EspeakProcess& engine = TheEngine();
    std::string failure;
    {
        std::lock_guard lock(engine.mutex);
        std::string folder = dataPath_;
        // The folder is chosen in this order: the one given to the constructor, the one a running
        // engine already uses, then espeak-ng's own default.
        if (folder.empty() && engine.started) folder = engine.dataPath;
        if (folder.empty()) {
            espeak_ng_InitializePath(nullptr);
            const char* path = nullptr;
            espeak_Info(&path);
            folder = path != nullptr ? path : "";
        }
        // Passing an error code keeps exists from throwing on an unreadable path; it then counts
        // as missing data.
        std::error_code error;
        // Without its data espeak-ng would fail deep inside; say plainly what is missing.
        if (folder.empty() || !std::filesystem::exists(std::filesystem::path(folder) / "phontab", error)) {
            failure = "espeak-ng has no voice data in '" + folder + "'";
        } else if (!engine.started) {
            espeak_ng_InitializePath(folder.c_str());
            espeak_ng_ERROR_CONTEXT context = nullptr;
            espeak_ng_STATUS status = espeak_ng_Initialize(&context);
            if (status == ENS_OK)
                status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kBufferMilliseconds, nullptr);
            if (status != ENS_OK) {
                std::array<char, 256> message{};
                espeak_ng_GetStatusCodeMessage(status, message.data(), message.size());
                failure = "espeak-ng cannot start: " + std::string(message.data());
                espeak_ng_ClearErrorContext(&context);
            } else {
                // The lambda lets SynthCallback take a void pointer for the events, so the header
                // needs no espeak-ng types.
                espeak_SetSynthCallback([](short* samples, int count, espeak_EVENT* events) {
                    return SynthCallback(samples, count, events);
                });
                const char* version = espeak_Info(nullptr);
                engine.started = true;
                engine.sampleRate = espeak_ng_GetSampleRate();
                engine.version = version != nullptr ? version : "";
                engine.dataPath = folder;
            }
        }
        // Also reached when another plugin started the engine earlier: this one only copies the
        // rate.
        if (engine.started && failure.empty()) sampleRate_ = engine.sampleRate;
    }
    if (!failure.empty()) {
        std::lock_guard lock(mutex_);
        // The engine's lock is already released here. The notify wakes WaitUntilStarted, which
        // waits for failure as well as success.
        status_ = kFailed;
        news_ = "speech: " + failure + "; the host stays silent";
        idle_.notify_all();
        return;
    }
    ListVoices();
}

void EspeakSpeech::ListVoices() {
    std::vector<Voice> voices;
    std::vector<std::string> languages;
    std::string version;
    {
        EspeakProcess& engine = TheEngine();
        std::lock_guard lock(engine.mutex);
        // A relist requested during a start that then failed ends here and leaves kFailed in
        // place.
        if (!engine.started) return;
        version = engine.version;
        std::vector<std::string> variants;
        espeak_VOICE variantSpec{};
        variantSpec.languages = "variant";
        for (const espeak_VOICE** v = espeak_ListVoices(&variantSpec); v != nullptr && *v != nullptr; ++v) {
            // Only the part after the last slash is tested: an identifier such as "!v/f2" gives
            // "f2".
            std::string_view id = (*v)->identifier != nullptr ? (*v)->identifier : "";
            std::string_view base =
                id.substr(id.rfind('/') == std::string_view::npos ? 0 : id.rfind('/') + 1);
            if (IsGenderVariant(base)) variants.emplace_back(base);
        }
        // Numbers are compared as numbers, so m2 comes before m10.
        std::sort(variants.begin(), variants.end(), [](const std::string& a, const std::string& b) {
            if (a[0] != b[0]) return a[0] == 'm';
            return std::stoi(a.substr(1)) < std::stoi(b.substr(1));
        });
        std::set<std::string> taken;
        for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v != nullptr && *v != nullptr; ++v) {
            const char* id = (*v)->identifier;
            const char* tags = (*v)->languages;
            // Voices that need another synthesiser installed are left out.
            if (id == nullptr || tags == nullptr || tags[0] == 0 || std::strncmp(id, "mb/", 3) == 0) continue;
            // The list is a priority byte then a name, for each language; the first names the voice.
            std::string tag = WithCountry(Lower(tags + 1));
            // Two voices of one language tell themselves apart by their file's name.
            if (!taken.insert(tag).second) {
                // The second try uses the file name: an identifier ending in "/vi-VN-x-south"
                // gives "vi-vn-x-south". If that is taken too, the voice is skipped, which keeps
                // the names unique.
                std::string_view file = id;
                tag = WithCountry(
                    Lower(file.substr(file.rfind('/') == std::string_view::npos ? 0 : file.rfind('/') + 1)));
                if (!taken.insert(tag).second) continue;
            }
            // Cuts at the second hyphen: "vi-vn-x-south" gives "vi-vn". With one hyphen the search
            // finds nothing and the whole tag is kept.
            std::string prefix = tag.substr(0, tag.find('-', tag.find('-') + 1));
            if (std::find(languages.begin(), languages.end(), prefix) == languages.end())
                languages.push_back(prefix);
            for (const auto& variant : variants)
                voices.push_back({tag + "-espeak-ng-" + variant, std::string(id) + "+" + variant, prefix});
        }
    }
    std::vector<std::string> names;
    names.reserve(voices.size());
    for (const auto& voice : voices) names.push_back(voice.name);
    std::lock_guard lock(mutex_);
    // Only the change to ready makes news; a relist of a working engine adds none.
    if (status_ != 0)
        news_ = "speech: espeak-ng " + version + " ready, " + std::to_string(voices.size()) + " voices at " +
                std::to_string(sampleRate_) + " Hz";
    // Lists and status change under one lock, so whoever sees status 0 also finds the lists.
    // Pointers from FindVoice die here, which is why they are used only while mutex_ is held.
    voices_ = std::move(voices);
    voiceNames_ = Join(names);
    languages_ = Join(languages);
    status_ = 0;
    idle_.notify_all();
}

void EspeakSpeech::Synthesise(const Job& job) {
    if (job.silence) {
        std::vector<std::int16_t> zeros(kSilenceChunk, 0);
        for (std::int64_t left = job.samples; left > 0;) {
            // Half a second at 22050 Hz is 11025 samples: ten full chunks and a last one of 785.
            auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, kSilenceChunk));
            if (!Deliver(zeros.data(), n, job.generation)) return;
            left -= static_cast<std::int64_t>(n);
        }
        return;
    }
    EspeakProcess& engine = TheEngine();
    // Held until the whole text is made, because voice and pace belong to the process and another
    // plugin would otherwise change them midway.
    std::lock_guard lock(engine.mutex);
    if (engine.voice != job.voice) {
        if (espeak_SetVoiceByName(job.voice.c_str()) != EE_OK) return;
        engine.voice = job.voice;
        // No job has a pace of 0, since the minimum is 80, so this forces the rate and volume to
        // be set again for the new voice.
        engine.wordsPerMinute = 0;
    }
    if (engine.wordsPerMinute != job.wordsPerMinute) {
        espeak_SetParameter(espeakRATE, job.wordsPerMinute, 0);
        espeak_SetParameter(espeakVOLUME, kVolume, 0);
        engine.wordsPerMinute = job.wordsPerMinute;
    }
    // The callback is a plain function with no pointer to its owner, so it finds the plugin
    // through this thread's variables. In synchronous mode it runs inside espeak_Synth, on this
    // thread.
    tCurrent = this;
    tGeneration = job.generation;
    // Plain text: markup in a question is read as it stands.
    espeak_Synth(job.text.c_str(), job.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    tCurrent = nullptr;
}

// The return value steers espeak-ng: 0 goes on, 1 aborts the synthesis.
int EspeakSpeech::SynthCallback(short* samples, int count, void* /*events*/) {
    EspeakSpeech* self = tCurrent;
    if (self == nullptr) return 1;
    // A call without samples has nothing to deliver but can still abort a stopped job.
    if (samples == nullptr || count <= 0) return self->generation_.load() == tGeneration ? 0 : 1;
    // espeak-ng's buffer is ours until the callback returns.
    for (int i = 0; i < count; ++i) samples[i] = Level(samples[i]);
    return self->Deliver(samples, static_cast<std::size_t>(count), tGeneration) ? 0 : 1;
}

bool EspeakSpeech::Deliver(const std::int16_t* samples, std::size_t count, std::uint64_t generation) {
    // Synthesis runs many times faster than speech is heard: it keeps at most kAheadSeconds ahead of the
    // ear, so that a long reading (a question and its four answers, some 12 s) is never held whole in
    // memory. A stop ends the wait at once.
    while (sink_->QueuedSeconds() > kAheadSeconds) {
        // Checked on every turn, so a stop is noticed within about one 20 ms sleep even if the
        // sink does not drain.
        if (generation != generation_.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard lock(pushMutex_);
    // Checked again under the lock stop holds: samples are either pushed before stop clears the
    // sink, and cleared with the rest, or seen here as old and dropped.
    if (generation != generation_.load()) return false;
    sink_->PushSpeech(samples, count, sampleRate_);
    return true;
}

void EspeakSpeech::Report() {
    std::string news;
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        // Taking the line out under the lock lets the logging happen outside it, so the worker is
        // not held up.
        news = std::exchange(news_, {});
        failed = status_ == kFailed;
    }
    if (news.empty() || reported_) return;
    reported_ = true;
    if (failed) {
        LogError(news);
    } else {
        LogInfo(news);
    }
}

int EspeakSpeech::getInitStatus() {
    // The worker's news reaches the log only through main-thread calls like this one.
    Report();
    std::lock_guard lock(mutex_);
    return status_;
}

std::string EspeakSpeech::getAvailableLanguages() {
    Report();
    std::lock_guard lock(mutex_);
    return languages_;
}

std::string EspeakSpeech::getVoiceNames() {
    Report();
    std::lock_guard lock(mutex_);
    return voiceNames_;
}

// The caller must hold mutex_ while it uses the result, which points into voices_. An exact name
// wins; otherwise the first voice of the language and country serves, and null means there is
// neither.
const EspeakSpeech::Voice* EspeakSpeech::FindVoice(std::string_view name, std::string_view language,
                                                   std::string_view country) {
    std::string wanted = Lower(language) + "-" + Lower(country);
    const Voice* fallback = nullptr;
    for (const Voice& voice : voices_) {
        if (voice.name == name) return &voice;
        if (fallback == nullptr && voice.language == wanted) fallback = &voice;
    }
    // The insert succeeds once for each name, which limits the log to one line per missing voice.
    if (warnedVoices_.insert(std::string(name)).second) {
        if (fallback != nullptr) {
            LogInfo("speech: voice '" + std::string(name) + "' is not installed; speaking with " +
                    fallback->name);
        } else {
            LogError("speech: no voice for '" + std::string(name) + "'; the host stays silent");
        }
    }
    return fallback;
}

int EspeakSpeech::speak(std::string_view text, std::string_view voiceName, std::string_view language,
                        std::string_view country, float rate, bool addToQueue) {
    Report();
    // Must come before mutex_ is taken, because stop locks it too. It also runs for empty text, so
    // an empty, unqueued speak simply silences the voice.
    if (!addToQueue) stop();
    if (sink_ == nullptr || text.empty()) return 0;
    std::lock_guard lock(mutex_);
    if (status_ != 0 || quit_) return -1;
    const Voice* voice = FindVoice(voiceName, language, country);
    if (voice == nullptr) return -1;
    Job job;
    job.text = std::string(text);
    job.voice = voice->espeakName;
    job.wordsPerMinute = WordsPerMinute(rate);
    // Read after the stop above, so the job belongs to the new generation and is not dropped with
    // the old ones.
    job.generation = generation_.load();
    queue_.push_back(std::move(job));
    wake_.notify_one();
    return 0;
}

void EspeakSpeech::addSilence(std::int64_t milliseconds) {
    if (sink_ == nullptr || milliseconds <= 0) return;
    std::lock_guard lock(mutex_);
    if (status_ != 0 || quit_) return;
    // The length is fixed in samples here: 500 ms at 22050 Hz gives 11025.
    Job job;
    job.silence = true;
    // At most a minute: a pause is a breath, not a hang.
    job.samples = std::min<std::int64_t>(milliseconds, 60'000) * sampleRate_ / 1000;
    job.generation = generation_.load();
    queue_.push_back(std::move(job));
    wake_.notify_one();
}

void EspeakSpeech::stop() {
    // Held to the end, across the new generation and ClearSpeech, so that Deliver cannot push old
    // samples in between.
    std::lock_guard push(pushMutex_);
    generation_.fetch_add(1);
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }
    if (sink_ != nullptr) sink_->ClearSpeech();
}

bool EspeakSpeech::isSpeaking() {
    {
        std::lock_guard lock(mutex_);
        // A job of a generation stopped since is on its way out: nothing of it will sound.
        if (!queue_.empty() || (busy_ && busyGeneration_ == generation_.load())) return true;
    }
    // Synthesis runs ahead of the ear, so the sink may still be playing after the last job is
    // done.
    return sink_ != nullptr && sink_->IsSpeaking();
}

void EspeakSpeech::openTTSSettings(Activity /*activity*/) {
    LogInfo(
        "speech: the desktop has no speech settings to open; espeak-ng's voices come with espeak-ng-data");
}

void EspeakSpeech::copyToClipboard(Activity /*activity*/, std::string_view text) {
    // The copy supplies the terminating zero that SDL needs and a string_view need not have.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
        LogError(std::string("clipboard: ") + SDL_GetError());
}

bool EspeakSpeech::starting() {
    // status_ is kStarting from construction, so only the thread shows whether init was called.
    if (!worker_.joinable()) return false;
    std::lock_guard lock(mutex_);
    return status_ == kStarting;
}

int EspeakSpeech::WaitUntilStarted(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                   [this] { return status_ != kStarting; });
    // Copied before unlocking, because Report takes mutex_ itself. After a timeout this is still
    // kStarting.
    int status = status_;
    lock.unlock();
    Report();
    return status;
}

// Long texts finish only as the sink drains, since Deliver holds back beyond kAheadSeconds; the
// last samples may still be unheard when this returns true.
bool EspeakSpeech::WaitUntilSynthesised(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                          [this] { return queue_.empty() && !busy_; });
}

}  // namespace platform::desktop
