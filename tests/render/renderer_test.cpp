#include "render/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "render/fonts.h"

namespace render {
namespace {

// Draws the engine's tree into a 108×192 surface (a tenth of the logical screen) and reads pixels back.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Renderer renderer{sdl, QL_TEST_DATA_DIR "/sprites"};
    ~Canvas() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void Draw(engine::Engine& engine) {
        renderer.Draw(engine.root());
        SDL_RenderPresent(sdl);
    }
    // Logical coordinates → the pixel's colour.
    SDL_Color At(float x, float y) const {
        int px = static_cast<int>(x / 10), py = static_cast<int>(y / 10);
        Uint32 value = static_cast<const Uint32*>(surface->pixels)[py * surface->pitch / 4 + px];
        SDL_Color c{};
        SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
        return c;
    }
};

engine::Image& FullScreen(engine::Engine& engine, const char* sprite) {
    auto& node = engine.root().AddChild("image");
    node.Stretch();
    return node.Add<engine::Image>(sprite);
}

TEST(Renderer, RadialFillShowsTheFirstQuarterClockwiseFromTheTop) {
    engine::Engine engine;
    auto& image = FullScreen(engine, "white");
    image.SetFillMethod(engine::FillMethod::Radial);
    image.SetFillAmount(0.25f);
    Canvas canvas;
    canvas.Draw(engine);
    EXPECT_GT(canvas.At(800, 400).r, 200);  // top right
    EXPECT_LT(canvas.At(800, 1500).r, 50);  // bottom right
    EXPECT_LT(canvas.At(200, 1500).r, 50);  // bottom left
    EXPECT_LT(canvas.At(200, 400).r, 50);   // top left
}

TEST(Renderer, HorizontalFillTintAndGroupOpacity) {
    engine::Engine engine;
    auto& image = FullScreen(engine, "white");
    image.SetColor(engine::Color::Hex(0x2ECC71));
    image.SetFillMethod(engine::FillMethod::Horizontal);
    image.SetFillAmount(0.5f);
    Canvas canvas;
    canvas.Draw(engine);
    SDL_Color left = canvas.At(200, 960);
    EXPECT_NEAR(left.r, 0x2E, 2);
    EXPECT_NEAR(left.g, 0xCC, 2);
    EXPECT_LT(canvas.At(900, 960).g, 10);
    image.node().Add<engine::CanvasGroup>().SetAlpha(0.5f);
    canvas.Draw(engine);
    EXPECT_NEAR(canvas.At(200, 960).g, 0xCC / 2.0, 4);
}

TEST(Renderer, ClipLimitsChildrenAndInactiveNodesAreNotDrawn) {
    engine::Engine engine;
    auto& view = engine.root().AddChild("view");
    view.SetAnchor({0, 0});
    view.SetPivot({0, 0});
    view.SetSize({540, 1920});
    view.Add<engine::Clip>();
    auto& content = view.AddChild("content");
    content.SetAnchor({0, 0});
    content.SetPivot({0, 0});
    content.SetSize({1080, 1920});
    content.Add<engine::Image>();  // no sprite: a plain rectangle
    auto& hidden = engine.root().AddChild("hidden");
    hidden.Stretch();
    hidden.Add<engine::Image>("", engine::Color::Hex(0xFF0000));
    hidden.SetActive(false);
    Canvas canvas;
    canvas.Draw(engine);
    EXPECT_GT(canvas.At(200, 960).g, 200);
    EXPECT_LT(canvas.At(900, 960).g, 10);
    EXPECT_LT(canvas.At(900, 960).r, 10);
}

TEST(Renderer, TextIsDrawnInItsColourAndFollowsChanges) {
    engine::Engine engine;
    auto& node = engine.root().AddChild("label");
    node.Stretch();
    auto& text = node.Add<engine::Text>("", 600, engine::Color::White());
    Canvas canvas;
    canvas.Draw(engine);
    EXPECT_LT(canvas.At(540, 960).r, 10);
    text.SetText("I");  // one tall stroke through the middle
    canvas.Draw(engine);
    EXPECT_GT(canvas.At(540, 960).r, 200);
    text.SetColor(engine::Color::Hex(0x0000FF));
    canvas.Draw(engine);
    EXPECT_LT(canvas.At(540, 960).r, 10);
    EXPECT_GT(canvas.At(540, 960).b, 200);
    text.SetText("");
    canvas.Draw(engine);
    EXPECT_LT(canvas.At(540, 960).b, 10);
}

TEST(Renderer, ARedrawOfWhatChangedLeavesNoTraceWhereANodeWas) {
    engine::Engine engine;
    auto& background = FullScreen(engine, "white");
    background.SetColor(engine::Color::Hex(0x000080));
    auto& box = engine.root().AddChild("box");
    box.SetSize({200, 200});
    box.Add<engine::Image>("", engine::Color::Hex(0xFF0000));
    auto& still = engine.root().AddChild("still");
    still.SetSize({200, 200});
    still.SetPosition({0, 600});
    still.Add<engine::Image>("", engine::Color::Hex(0x00FF00));
    Canvas canvas;
    canvas.Draw(engine);
    EXPECT_GT(canvas.At(540, 960).r, 200);
    box.SetPosition({300, 0});
    SDL_Rect area = canvas.renderer.Draw(engine.root());
    EXPECT_LT(area.w * area.h, 108 * 192 / 4);  // only around the box, not the whole screen
    EXPECT_LT(canvas.At(540, 960).r, 10);       // the old place shows the background again
    EXPECT_GT(canvas.At(540, 960).b, 100);
    EXPECT_GT(canvas.At(840, 960).r, 200);
    EXPECT_GT(canvas.At(540, 1560).g, 200);  // untouched
    box.SetActive(false);
    canvas.Draw(engine);
    EXPECT_LT(canvas.At(840, 960).r, 10);
    EXPECT_EQ(canvas.renderer.Draw(engine.root()).w, 0);  // nothing changed: nothing drawn
}

TEST(Renderer, FramesRedrawnPieceByPieceEndExactlyAsAFullRedraw) {
    // A busy screen: moving, scaling, fading, recolouring, retexting and hiding nodes, with children
    // that follow their parents. Every frame repaints only what changed; the last one must equal a
    // frame painted whole.
    engine::Engine engine;
    auto& background = FullScreen(engine, "background");
    background.node().SetName("background");
    std::vector<engine::Node*> boxes;
    for (int i = 0; i < 8; ++i) {
        auto& box = engine.root().AddChild("box" + std::to_string(i));
        box.SetSize({220, 160});
        box.SetPosition({-400.0f + 110 * i, -700.0f + 190 * i});
        box.Add<engine::Image>(i % 2 ? "answer_button" : "", engine::Color::Hex(0x203080 + 0x101010 * i));
        auto& label = box.AddChild("label");
        label.Stretch();
        label.Add<engine::Text>("Row " + std::to_string(i), 40);
        if (i % 3 == 0) box.Add<engine::CanvasGroup>();
        boxes.push_back(&box);
    }
    engine::Tween::Scale(*boxes[0], {1.3f, 1.3f}, 0.4).Loops(engine::TweenRef::kInfinite, true);
    engine::Tween::MoveLocalX(*boxes[1], 300, 0.7).Loops(engine::TweenRef::kInfinite, true);
    engine::Tween::Alpha(*boxes[3]->Get<engine::CanvasGroup>(), 1, 0.2f, 0.5)
        .Loops(engine::TweenRef::kInfinite, true);
    engine::Tween::Color(*boxes[4]->Get<engine::Image>(), engine::Color::Hex(0xE74C3C), 0.6);
    Canvas partial;
    for (int frame = 0; frame < 90; ++frame) {
        engine.Step(1.0 / 30);
        if (frame % 10 == 5) boxes[5]->SetActive(!boxes[5]->activeSelf());
        if (frame % 7 == 3)
            boxes[6]->Find("label")->Get<engine::Text>()->SetText("Frame " + std::to_string(frame));
        if (frame == 40) boxes[7]->Destroy();
        if (frame == 60) boxes[2]->SetAsLastSibling();
        partial.Draw(engine);
    }
    Canvas whole;
    whole.renderer.Draw(engine.root(), true);
    SDL_RenderPresent(whole.sdl);
    int differing = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 108; ++x) {
            SDL_Color a = partial.At(x * 10.0f + 5, y * 10.0f + 5),
                      b = whole.At(x * 10.0f + 5, y * 10.0f + 5);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Fonts, ScriptDecidesTheFace) {
    EXPECT_EQ(DetectScript("Hello"), Script::Latin);
    EXPECT_EQ(DetectScript("Prix: مرحبا"), Script::Arabic);
    EXPECT_EQ(DetectScript("नमस्ते"), Script::Devanagari);
    FontLibrary fonts;
    EXPECT_NE(fonts.FileFor(Script::Arabic, engine::FontRole::Regular).find("Arabic"), std::string::npos);
    EXPECT_NE(fonts.FileFor(Script::Devanagari, engine::FontRole::Regular).find("Devanagari"),
              std::string::npos);
    EXPECT_NE(fonts.Get(Script::Latin, engine::FontRole::Bold, 32), nullptr);
}

}  // namespace
}  // namespace render
