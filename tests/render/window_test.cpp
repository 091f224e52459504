// The window's frame loop, under SDL's dummy video driver, with window events sent as a desktop would.
#include "render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/engine.h"

namespace render {
namespace {

struct Probe : engine::Behaviour {
    std::atomic<bool> running{false};
    double returnedAt = -1;
    bool toldOfTheClose = false;
    void Start() override { running = true; }
    void OnAppQuit() override { toldOfTheClose = true; }
    void OnAppPause(bool pause) override {
        if (!pause) returnedAt = engine::Engine::Get().time();
    }
};

void Send(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

TEST(Window, ReturningRunsNoTimeAwayAndClosingTellsTheGame) {
    engine::Engine engine;
    auto& probe = engine.root().AddChild("probe").Add<Probe>();
    std::thread desktop([&probe] {
        using namespace std::chrono_literals;
        while (!probe.running) std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(200ms);
        Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
        std::this_thread::sleep_for(900ms);
        Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
        std::this_thread::sleep_for(200ms);
        Send(SDL_QUIT);
    });
    int status = RunWindow(engine, WindowOptions{}, QL_TEST_DATA_DIR "/sprites");
    desktop.join();
    ASSERT_EQ(status, 0);
    ASSERT_GE(probe.returnedAt, 0);
    // About 0.2 s of play after the return; the 0.9 s away would have come on top.
    EXPECT_LT(engine.time() - probe.returnedAt, 0.6);
    EXPECT_TRUE(probe.toldOfTheClose) << "closing the window lets the game keep what it must";
}

}  // namespace
}  // namespace render
