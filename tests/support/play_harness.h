#pragma once
// The play screen on simulated time, as a player meets it: a fresh profile (real SQLite in a temporary
// folder), small fixture question files, a manual device clock, a recording analytics service and sound
// listener, a recording speech plugin, a dialog controller on a persistent node, and the headless driver
// that advances time to each due event and clicks through the hit test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/headless.h"
#include "economy/currency_controller.h"
#include "economy/purchaser.h"
#include "engine/engine.h"
#include "game/game_controller.h"
#include "game/play_screen.h"
#include "game/tenths.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "questions/game_state.h"
#include "questions/utils.h"
#include "records/prefs.h"
#include "services/admob_controller.h"
#include "support/fake_speech.h"
#include "support/profile_harness.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"
#include "ui/scene_index.h"

namespace engine {
// Failures name colours as the screen data write them.
inline void PrintTo(const Color& c, std::ostream* out) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    *out << text;
}
}  // namespace engine

namespace quiz {
inline void PrintTo(const Tenths& t, std::ostream* out) {
    *out << t.ToString() << " s";
}
}  // namespace quiz

namespace support {

struct RecordingAnalytics final : platform::Analytics {
    struct Event {
        std::string name;
        platform::AnalyticsParams params;
    };
    std::vector<Event> events;
    void LogEvent(std::string_view name, const platform::AnalyticsParams& params) override {
        events.push_back({std::string(name), params});
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (auto& e : events) n += e.name == name ? 1 : 0;
        return n;
    }
};

// Question files of rung → text. Record k of every rung asks a question of ten words whose right answer
// is (k % 4) + 1; the tests read the right answer off the controller.
struct Fixture {
    using Files = std::map<int, std::string>;
    static std::string Record(int rung, int k) {
        std::string r = "Rung " + std::to_string(rung) + " record " + std::to_string(k) +
                        " asks which of these is right?\n";
        for (int a = 1; a <= 4; ++a) r += "Answer " + std::to_string(a) + "\n";
        return r + std::to_string(k % 4 + 1) + "\n";
    }
    static Files TenWordQuestions(int records = 4) {
        Files files;
        for (int rung = 1; rung <= 15; ++rung) {
            for (int k = 0; k < records; ++k) files[rung] += Record(rung, k);
        }
        return files;
    }
};

// Screen data for the tests: the shipped prize table, 30 s per question, no automatic hand-over.
inline quiz::PlayScreenData TestScreenData() {
    quiz::PlayScreenData data;
    data.autoLoadNextQuestion = false;
    return data;
}

class PlayHarness {
  public:
    explicit PlayHarness(const Fixture::Files& files = Fixture::TenWordQuestions(),
                         quiz::PlayScreenData data = TestScreenData())
        : data_(std::move(data)) {
        quiz::GameState::Clear();
        quiz::Music::Reset();
        auto& services = platform::Services();
        services.clock = clock;
        services.analytics = analytics;
        services.speech = speech;
        for (auto& [rung, text] : files)
            profile.resources->files[quiz::Utils::QuestionResource("English", rung)] = text;
        // The shop's packs and exchange rows as the game ships them.
        std::ifstream shop(std::string(QL_TEST_DATA_DIR) + "/" + quiz::ShopData::kResource);
        profile.resources->files[quiz::ShopData::kResource].assign(std::istreambuf_iterator<char>(shop), {});
        quiz::Prefs::SetLanguageIndex(1);
        quiz::Sound::listener() = [this](std::string_view name, float) { sounds.emplace_back(name); };
        engine::Node& keep = engine.root().AddChild("Services");
        keep.SetPersistent(true);
        keep.SetSize({0, 0});
        dialogs = &keep.Add<quiz::DialogController>();
        quiz::AddAudioPlayers(keep);
        keep.Add<quiz::AdmobController>();
        engine.scenes().Register(quiz::PLAY_SCENE,
                                 [this](engine::Node& root) { quiz::BuildPlayScreen(root, data_); });
    }
    ~PlayHarness() {
        quiz::Sound::listener() = nullptr;
        quiz::Music::Reset();
        quiz::GameState::Clear();
    }
    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;

    // Opens the play screen: its builder runs and its first game starts on the ladder.
    void Open() {
        engine.scenes().Load(quiz::PLAY_SCENE);
        driver.Frame();
        driver.Frame();
    }

    quiz::GameController& game() { return *quiz::GameController::instance; }
    double now() const { return engine.time(); }
    void Advance(double seconds) { driver.Advance(seconds); }
    bool Click(std::string_view path) {
        std::string error;
        bool ok = driver.Click(path, error);
        if (!ok) ADD_FAILURE() << "click " << path << ": " << error;
        return ok;
    }
    void Back() { driver.Back(); }
    engine::Node* Find(std::string_view path) { return driver.Find(path); }
    // The button of the first node of that name, active or not. One that is not there fails the test
    // (not the whole test program) and gives a stand-in that takes no clicks.
    engine::Button& Button(std::string_view path) {
        engine::Node* node = engine.root().FindInTree(path);
        auto* button = node != nullptr ? node->Get<engine::Button>() : nullptr;
        if (button != nullptr) return *button;
        ADD_FAILURE() << (node == nullptr ? "no node " : "no button on ") << path;
        if (missing_.Get<engine::Button>() == nullptr) missing_.Add<engine::Button>().SetInteractable(false);
        return *missing_.Get<engine::Button>();
    }
    // The text of the first active node at `path`, else of the first node of that name at all.
    std::string TextOf(std::string_view path) {
        engine::Node* node = Find(path);
        if (node == nullptr) node = engine.root().FindInTree(path);
        auto* text = node != nullptr ? node->GetInChildren<engine::Text>() : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }
    bool Showing(quiz::DialogType type) const { return dialogs->IsDialogShowing(type); }
    template <class T>
    T& Dialog(quiz::DialogType type) {
        return *dialogs->GetDialog<T>(type);
    }

    // The rungs fade in one after another at the start of a game; the first rung shows last.
    void WaitForRung(int rung) {
        for (int i = 0; i < 100 && Find("rung" + std::to_string(rung)) == nullptr; ++i) Advance(0.05);
    }
    void ClickRung(int rung) {
        WaitForRung(rung);
        Click("rung" + std::to_string(rung));
    }
    // From the ladder to the moment the answers take clicks: the hand-over, then the 3.4 s reveal.
    void ToAnswering() {
        ClickRung(game().currentQuestion);
        Advance(0.5 + 3.4 + 1e-6);
    }
    int RightIndex() { return game().question.correctAnswer - 1; }
    int WrongIndex(int nth = 0) {
        for (int i = 0; i < 4; ++i) {
            if (i != RightIndex() && nth-- == 0) return i;
        }
        return -1;
    }
    void Answer(int index) { Click("answerButtons" + std::to_string(index)); }
    // A right answer, its judging and its flash, back on the ladder (or the result after rung 15).
    void AnswerRight() {
        Answer(RightIndex());
        Advance(1.0 + 2.5 + 1e-6);
    }
    // Plays right answers from the ladder until `rung` is the current rung.
    void ClimbTo(int rung) {
        while (game().currentQuestion < rung) {
            ToAnswering();
            AnswerRight();
        }
    }
    // Lets a dialog's show or close animation end.
    void Settle() { Advance(0.35); }

    static int Coins() { return quiz::CurrencyController::GetBalance(0); }
    static int Rubies() { return quiz::CurrencyController::GetBalance(1); }

    ProfileHarness profile;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(1.8e9, 0);
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingSpeech> speech = std::make_shared<RecordingSpeech>();
    std::vector<std::string> sounds;
    engine::Engine engine;
    app::HeadlessDriver driver{engine, clock.get()};
    quiz::DialogController* dialogs = nullptr;

  private:
    quiz::PlayScreenData data_;
    engine::Node missing_{"missing"};
};

}  // namespace support
