// qlhost: the host's reading of one question and its four answers, through the game's reading script
// and the espeak-ng plugin, into a WAV file (mono, 16-bit). It prints each queued call with where it
// starts and ends in the file, so the pauses can be checked against the script:
//
//   qlhost --lang English --rung 3 --record 0 --out q.wav
//   qlhost --question "Which ... is it?" --answers "One|Two|Three|Four" --voice en-us-espeak-ng-f2
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/desktop/espeak_speech.h"
#include "platform/desktop/file_resources.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "questions/question_file.h"
#include "records/prefs.h"
#include "voice/reading_script.h"
#include "voice/speech_bridge.h"
#include "voice/voice_data.h"

namespace {

// Takes the place of the loudspeaker: samples are appended in the order they come and nothing is
// played. The lock lets one thread push samples while another asks for the size or takes a copy.
class Recorder final : public platform::SpeechSink {
  public:
    void PushSpeech(const std::int16_t* samples, std::size_t count, int rate) override {
        std::lock_guard lock(mutex_);
        pcm_.insert(pcm_.end(), samples, samples + count);
        rate_ = rate;
    }
    // Keeps what is recorded, so that a request to clear cannot cut earlier speech out of the
    // file.
    void ClearSpeech() override {}
    bool IsSpeaking() override { return false; }
    // In samples, which Timeline reads before and after a call to find where it lies in the file.
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return pcm_.size();
    }
    // Returns a copy made under the lock, so the caller can write it out without holding anything.
    std::vector<std::int16_t> pcm() {
        std::lock_guard lock(mutex_);
        return pcm_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::int16_t> pcm_;
    int rate_ = 0;
};

// Hands each call to the engine and waits for it, noting where its samples begin and end.
class Timeline final : public platform::SpeechPlugin {
  public:
    Timeline(std::shared_ptr<platform::desktop::EspeakSpeech> engine, std::shared_ptr<Recorder> recorder)
        : engine_(std::move(engine)), recorder_(std::move(recorder)) {}

    int getAndroidVersion() override { return engine_->getAndroidVersion(); }
    void init(platform::Activity a) override { engine_->init(a); }
    int getInitStatus() override { return engine_->getInitStatus(); }
    std::string getEngines() override { return engine_->getEngines(); }
    std::string getDefaultEngine() override { return engine_->getDefaultEngine(); }
    std::string getAvailableLanguages() override { return engine_->getAvailableLanguages(); }
    std::string getVoiceNames() override { return engine_->getVoiceNames(); }
    // The size is read before the engine gets the text, and the wait comes before the size is read
    // again in Print. Without the wait the call could be noted as ending before its samples had
    // arrived, and the next one would start inside it.
    int speak(std::string_view text, std::string_view voice, std::string_view language,
              std::string_view country, float rate, bool queue) override {
        std::size_t start = recorder_->size();
        int result = engine_->speak(text, voice, language, country, rate, queue);
        engine_->WaitUntilSynthesised(60);
        Print(start, "say \"" + std::string(text) + "\"");
        return result;
    }
    // Pauses are samples in the file too, so they are timed in the same way as speech.
    void addSilence(std::int64_t ms) override {
        std::size_t start = recorder_->size();
        engine_->addSilence(ms);
        engine_->WaitUntilSynthesised(60);
        Print(start, "pause " + std::to_string(ms) + " ms");
    }
    // The script opens each question with a stop. Here nothing is playing that would have to be
    // cut off, so it is neither passed on nor printed.
    void stop() override {}
    bool isSpeaking() override { return false; }
    void openTTSSettings(platform::Activity) override {}
    void copyToClipboard(platform::Activity, std::string_view) override {}

  private:
    void Print(std::size_t start, const std::string& what) {
        // With one channel, samples divided by the rate are seconds: 11025 samples at 22050 Hz are
        // 0.500. The end is the size at the time of printing, so call this only after waiting for
        // the engine.
        double rate = engine_->sampleRate();
        std::printf("%8.3f %8.3f  %s\n", double(start) / rate, double(recorder_->size()) / rate,
                    what.c_str());
    }
    std::shared_ptr<platform::desktop::EspeakSpeech> engine_;
    std::shared_ptr<Recorder> recorder_;
};

// Writes the lowest byte first, as WAV wants it, whatever the machine's own order: 0x01020304 goes
// out as 04 03 02 01.
void Put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

// The sizes stand in the header ahead of the samples, so the whole recording must be there before
// writing starts.
bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm, int rate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Two bytes for each 16-bit sample.
    auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // Everything after this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
    // chunk's head, then the samples, hence 36 + bytes.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    // The length of the format chunk's body, the six fields that follow.
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample frame, then bits per sample. All three rest on mono
    // 16-bit and must change together with the channel count above.
    Put32(out, static_cast<std::uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    // The cast keeps the bits, so -1 is written as ff ff.
    for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    // A write that has failed by now leaves the stream in a failed state, so the caller hears of
    // it and not only of a file that would not open.
    return static_cast<bool>(out);
}

}  // namespace

// The try covers the whole body, so an exception from any step ends at the bottom as one line on
// stderr and exit code 1.
int main(int argc, char** argv) try {
    CLI::App cli{"Writes what the host says for one question and its four answers to a WAV file"};
    std::string data = QL_SOURCE_DATA_DIR;
    std::string language = "English";
    int rung = 1;
    int record = 0;
    std::string question;
    std::string answers;
    std::string voice;
    std::string out = "host.wav";
    cli.add_option("--data", data, "The game's data folder");
    // Only the game's own names pass, since the name is used below both to look up the language
    // index and as a folder name.
    cli.add_option("--lang", language, "The language, as the game names it")
        ->check(CLI::IsMember(
            std::vector<std::string>(quiz::Prefs::LANGUAGES.begin(), quiz::Prefs::LANGUAGES.end())));
    cli.add_option("--rung", rung, "The question file (1-15)")->check(CLI::Range(1, 15));
    cli.add_option("--record", record, "The record in that file, from 0")->check(CLI::NonNegativeNumber);
    cli.add_option("--question", question, "A question of your own instead");
    cli.add_option("--answers", answers, "Its four answers, separated by |");
    cli.add_option("--voice", voice, "The voice; the first of the language's when not given");
    cli.add_option("--out", out, "The WAV file to write");
    // On a bad option, and after --help, this returns from main with the parser's exit code.
    CLI11_PARSE(cli, argc, argv);

    auto& services = platform::Services();
    // Must be in place before the preferences are set. Being in memory, it starts each run with
    // defaults and leaves nothing behind.
    services.store = std::make_shared<platform::MemoryStore>();
    services.resources = std::make_shared<platform::desktop::FileResources>(data);
    int index = quiz::Prefs::GetLanguage(std::string_view(language));
    quiz::Prefs::SetLanguageIndex(index);

    std::vector<std::string> texts(4);
    if (question.empty()) {
        auto text =
            platform::ReadResource("questions/" + language + "/Questions_" + std::to_string(rung) + ".txt");
        // A file that is not found is parsed as empty text, so it ends in the message about the
        // missing record.
        quiz::QuestionFile file = quiz::QuestionFile::Parse(text.value_or(""));
        if (record >= file.RecordCount()) {
            std::cerr << "qlhost: no record " << record << " in rung " << rung << " of " << language << "\n";
            return 1;
        }
        auto at = static_cast<std::size_t>(record) * 6;
        question = file.lines[at];
        for (std::size_t i = 0; i < 4; ++i) texts[i] = file.lines[at + 1 + i];
    } else {
        std::vector<std::string> given = quiz::SplitNonEmpty(answers, '|');
        // Fewer than four answers leave the rest empty, and more than four are ignored.
        for (std::size_t i = 0; i < 4 && i < given.size(); ++i) texts[i] = given[i];
    }

    quiz::VoiceData screen = quiz::VoiceData::Load();
    auto recorder = std::make_shared<Recorder>();
    auto engine = std::make_shared<platform::desktop::EspeakSpeech>(recorder);
    engine->init(platform::CurrentActivity());
    // The start has to be over before the engine is asked for its voices.
    if (engine->WaitUntilStarted(60) != 0) {
        std::cerr << "qlhost: espeak-ng did not start\n";
        return 1;
    }
    // Only the first code of the language is tried: "en-us/en-gb/en" gives the prefix "en-us-",
    // and the first voice that begins with it is taken. The dash keeps a longer code with the same
    // beginning from matching.
    if (voice.empty()) {
        const std::string& codes = screen.languageCodes[static_cast<std::size_t>(index)];
        std::string prefix = codes.substr(0, codes.find('/')) + "-";
        for (const std::string& name : quiz::SplitNonEmpty(engine->getVoiceNames(), '|')) {
            if (name.rfind(prefix, 0) == 0) {
                voice = name;
                break;
            }
        }
    }
    if (voice.empty()) {
        std::cerr << "qlhost: espeak-ng has no voice for " << language << "\n";
        return 1;
    }
    // The bridge takes the voice from the preferences, so it is stored there and not passed along.
    // A name given with --voice is stored as it was typed.
    quiz::Prefs::SetVoiceName(voice);
    // Registered before the bridge is made and started, so that its calls pass through the
    // timeline and not straight to the engine.
    services.speech = std::make_shared<Timeline>(engine, recorder);

    quiz::SpeechBridge bridge;
    bridge.speechRates = screen.speechRates;
    bridge.languageCodes = screen.languageCodes;
    bridge.Start();
    // Set by hand, as no voice list is built here; while it is false, the pauses would reach the
    // plugin but no text would.
    bridge.canSpeak = true;
    quiz::ReadingScript script(bridge);
    script.threeDots = screen.threeDots;

    std::printf("%s, voice %s, %d Hz\n   start      end  call\n", language.c_str(), voice.c_str(),
                engine->sampleRate());
    // Each call returns only after the timeline's wait for the engine, so the lines are printed in
    // the order of the file, and the copy below is taken when the reading is done.
    script.ReadQuestion(question);
    for (int i = 0; i < 4; ++i) script.ReadAnswer(i, texts[static_cast<std::size_t>(i)], true);

    std::vector<std::int16_t> pcm = recorder->pcm();
    if (!WriteWav(out, pcm, engine->sampleRate())) {
        std::cerr << "qlhost: cannot write " << out << "\n";
        return 1;
    }
    std::printf("%s: %.3f s\n", out.c_str(), double(pcm.size()) / engine->sampleRate());
    platform::ResetServices();
    return 0;
} catch (const std::exception& error) {
    std::cerr << "qlhost: " << error.what() << "\n";
    return 1;
}
