/*
 * A GoogleTest base class for driving screens by hand. Its constructor registers the fakes in the
 * global registry and hooks the sound listener; a test then builds its nodes, sends input with
 * Press, Click or Back, and lets time pass with Advance. Input is queued and followed by an engine
 * step, so effects are checked after the helper returns. These helpers step the engine but do not
 * move `clock`, which a test sets itself.
 */
#pragma once
// A fresh platform and engine for each test of the screens and their dialogs: memory store, captured log,
// manual clock, seeded random source, the game's data folder, and a dialog controller on a persistent node.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "platform/clock.h"
#include "platform/desktop/file_resources.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "records/protected_prefs.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"

namespace quiz::testing {

class CapturedLog final : public platform::Log {
  public:
    void Write(platform::LogLevel, std::string_view line) override { lines.emplace_back(line); }
    // Counts lines, not occurrences: a line holding `part` twice adds one.
    int Count(std::string_view part) const {
        int n = 0;
        for (auto& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

// Inside this namespace the name hides quiz::Sound, which is why the code below writes
// ::quiz::Sound for the player.
struct Sound {
    SoundButton sound;
    float volume;
    bool operator==(const Sound&) const = default;
};

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        platform::ResetServices();
        auto& s = platform::Services();
        s.log = log;
        s.store = store;
        s.clock = clock;
        s.random = std::make_shared<platform::Random>(20240611);
        s.settings = settings;
        s.resources = std::make_shared<platform::desktop::FileResources>(QL_TEST_DATA_DIR);
        // The caches are static and would otherwise carry values from an earlier test's store into
        // this one.
        CProtectedPrefs::ResetCaches();
        // The button clicks, through the listener every sound reaches.
        ::quiz::Sound::listener() = [this](std::string_view name, float volume) {
            // Sounds with other names are passed over, so `sounds` holds just these two buttons'
            // clicks.
            for (auto button : {SoundButton::Default, SoundButton::Button2}) {
                if (name == ::quiz::Sound::Name(button)) sounds.push_back({button, volume});
            }
        };
        services.SetPersistent(true);
        controller = &services.Add<DialogController>();
    }
    // The listener captures `this`, so it has to be unhooked before the fixture goes.
    ~UiTest() override {
        ::quiz::Sound::listener() = nullptr;
        // The constructor installs no resolver; this clears one that a test may have set.
        engine::Text::PhraseResolver() = nullptr;
        CProtectedPrefs::ResetCaches();
        platform::ResetServices();
    }

    // Frames of 1/60 s until `seconds` of game time have passed.
    void Advance(double seconds) {
        // Rounds to whole frames: 0.35 s is 21 steps, while 0.005 s is 0.3 of a frame and steps
        // nothing.
        for (long i = 0, frames = std::lround(seconds * 60); i < frames; ++i) engine.Step(1.0 / 60);
    }
    void Frame() { engine.Step(1.0 / 60); }
    // Down and up fall in separate frames, so one press takes two frames of game time.
    void Press(engine::Vec2 at) {
        engine.input().QueuePointerDown(at);
        Frame();
        engine.input().QueuePointerUp(at);
        Frame();
    }
    // Passes on a screen position, not the node, so the node must already be laid out where it is
    // to be hit.
    void Click(engine::Node& node) { Press(node.ScreenRect().Center()); }
    void Back() {
        engine.input().QueueBack();
        Frame();
    }

    std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
    std::shared_ptr<platform::MemoryStore> store = std::make_shared<platform::MemoryStore>();
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(1.8e9, 0);
    std::shared_ptr<platform::Settings> settings = std::make_shared<platform::Settings>();
    std::vector<Sound> sounds;
    engine::Engine engine;
    // A reference into the engine's tree, so `engine` must stay declared above it.
    engine::Node& services = engine.root().AddChild("Services");
    DialogController* controller = nullptr;
};

}  // namespace quiz::testing
