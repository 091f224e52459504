#pragma once
// The speech plugin: the host's voice. Its calls are the phone plugin's, one for one, with the same
// arguments and results, so the game drives the desktop engine exactly as it drives the phone's.
//
// Every call is made on the main thread and none waits for speech: `speak` and `addSilence` only queue,
// `stop` drops the queue and silences at once. An engine starts after `init` in its own time; the game
// reads the outcome later with `getInitStatus` (0: ready; anything else: no voice).
//
// Lists (`getAvailableLanguages`, `getVoiceNames`) are texts with entries separated by "|". A voice name
// reads language "-" country "-" rest ("en-us-espeak-ng-m3"); `speak` gets the first two fields as the
// language and the country.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The handle of the app's window the plugin acts for; the plugin calls carry it as the phone's do.
using Activity = std::uintptr_t;
// The app's one window.
Activity CurrentActivity();

class SpeechPlugin {
  public:
    virtual ~SpeechPlugin() = default;

    virtual int getAndroidVersion() = 0;
    // Starts (or restarts) the engine; the outcome comes later through getInitStatus.
    virtual void init(Activity activity) = 0;
    virtual int getInitStatus() = 0;
    // The package names of the installed engines, and of the default one.
    virtual std::string getEngines() = 0;
    virtual std::string getDefaultEngine() = 0;
    virtual std::string getAvailableLanguages() = 0;
    virtual std::string getVoiceNames() = 0;
    // Queues `text` in that voice at that rate (1 is the engine's normal pace). The result is ignored.
    virtual int speak(std::string_view text, std::string_view voiceName, std::string_view language,
                      std::string_view country, float rate, bool addToQueue) = 0;
    virtual void addSilence(std::int64_t milliseconds) = 0;
    virtual void stop() = 0;
    // From the first queued sample until the last one has been heard.
    virtual bool isSpeaking() = 0;
    // Where voices and languages are installed.
    virtual void openTTSSettings(Activity activity) = 0;
    virtual void copyToClipboard(Activity activity, std::string_view text) = 0;
};

// Where synthesised speech goes: the game's audio device (its speech channel), or a recorder.
// Every call may come from any thread: the engine's worker pushes while the main thread stops.
class SpeechSink {
  public:
    virtual ~SpeechSink() = default;
    // Mono signed 16-bit samples at `sampleRate`, played after what is already queued.
    virtual void PushSpeech(const std::int16_t* samples, std::size_t count, int sampleRate) = 0;
    // Drops everything queued; what sounds stops within one device buffer.
    virtual void ClearSpeech() = 0;
    // True from the first queued sample until the last one has been played.
    virtual bool IsSpeaking() = 0;
    // Seconds of queued speech not heard yet, while the queue is being played out; 0 while nothing
    // drains it (no device, or paused). A speech engine keeps only a little ahead of it.
    virtual double QueuedSeconds() { return 0; }
};

}  // namespace platform
