// Cost of one frame: the framework's step for a busy screen, and a full software-rendered frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "render/renderer.h"

namespace {

// A screen shaped like the play screen: the ladder's fifteen rungs (money, coins, icon), the question
// panel, four answer buttons and four lifelines on show, and the screen's dialogs built but hidden, as
// the game keeps them: about 300 nodes, 20 tweens running.
void BuildBusyScreen(engine::Engine& engine) {
    using namespace engine;
    auto& screen = engine.root().AddChild("screen");
    screen.Stretch();
    screen.Add<Image>("background");
    int tweens = 0;
    auto pulse = [&](Node& node) {
        if (tweens++ < 20)
            Tween::Scale(node, {1.04f, 1.04f}, 0.5 + 0.01 * tweens).Loops(TweenRef::kInfinite, true);
    };
    for (int row = 0; row < 15; ++row) {
        auto& rung = screen.AddChild("rung" + std::to_string(row + 1));
        rung.SetAnchor({0.5f, 0.08f + row * 0.055f});
        rung.SetSize({900, 90});
        rung.Add<Image>("answer_button");
        rung.Add<Button>();
        auto& money = rung.AddChild("money");
        money.Stretch();
        money.Add<Text>("$ " + std::to_string(100 << (row / 2)), 40);
        auto& coins = rung.AddChild("coins");
        coins.SetAnchor({0.85f, 0.5f});
        coins.Add<Text>(std::to_string(row * 7), 36);
        auto& icon = rung.AddChild("icon");
        icon.SetAnchor({0.1f, 0.5f});
        icon.SetSize({40, 40});
        icon.Add<Image>("white");
        pulse(icon);
    }
    auto& question = screen.AddChild("questionPanel");
    question.SetSize({1000, 300});
    question.SetAnchor({0.5f, 0.2f});
    question.Add<Image>("answer_button");
    question.AddChild("questionText").Add<Text>("Which planet has a moon called Titan?", 52);
    for (int i = 0; i < 4; ++i) {
        auto& answer = screen.AddChild("answerButtons" + std::to_string(i));
        answer.SetAnchor({0.5f, 0.55f + i * 0.09f});
        answer.SetSize({1000, 150});
        answer.Add<Image>("answer_button");
        answer.Add<Button>();
        answer.AddChild("label").Add<Text>("Saturn", 48);
        pulse(answer);
        auto& lifeline = screen.AddChild("support" + std::to_string(i));
        lifeline.SetAnchor({0.2f + i * 0.2f, 0.95f});
        lifeline.SetSize({160, 160});
        lifeline.Add<Image>("button_gold");
        lifeline.Add<Button>();
        pulse(lifeline);
    }
    // Hidden dialogs: a panel, a title, a message and buttons each, with rows of content.
    for (int d = 0; d < 12; ++d) {
        auto& dialog = screen.AddChild("dialog" + std::to_string(d));
        dialog.SetActive(false);
        dialog.Stretch();
        dialog.Add<CanvasGroup>();
        auto& panel = dialog.AddChild("background");
        panel.SetSize({900, 1000});
        panel.Add<Image>("answer_button");
        for (int k = 0; k < 18; ++k) panel.AddChild("row" + std::to_string(k)).Add<Text>("Row", 40);
    }
}

void EngineStep(benchmark::State& state) {
    engine::Engine engine;
    BuildBusyScreen(engine);
    std::size_t nodes = 0;
    std::function<void(engine::Node&)> count = [&](engine::Node& n) {
        ++nodes;
        for (auto& c : n.children()) count(*c);
    };
    count(engine.root());
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["tweens"] = static_cast<double>(engine.tweens().count());
}
BENCHMARK(EngineStep)->Unit(benchmark::kMicrosecond);

void SoftwareFrame(benchmark::State& state) {
    engine::Engine engine;
    BuildBusyScreen(engine);
    engine.Step(1.0 / 60);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        render::Renderer renderer(sdl, QL_TEST_DATA_DIR "/sprites");
        renderer.Draw(engine.root());  // rasterise sprites and texts once, as the first frame on screen does
        for (auto _ : state) {
            engine.Step(1.0 / 60);
            renderer.Draw(engine.root(), state.range(0) == 0);
            SDL_RenderPresent(sdl);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
// 0: the whole frame redrawn; 1: only what the running tweens changed, as the window draws it.
BENCHMARK(SoftwareFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
