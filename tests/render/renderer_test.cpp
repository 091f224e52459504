/*
 * Checks what the renderer, the window placement, the font library and the text layout produce,
 * reading real pixels back where the picture matters. Renderer tests build an engine tree, draw it
 * through a Canvas, and compare colours, the repainted area, or how many textures the sprite cache
 * holds. Several of them draw the same Canvas repeatedly, because the renderer remembers the
 * previous frame and repaints only what changed; a new Canvas painted whole is then the reference.
 * The window tests are plain rectangle arithmetic, and the text tests measure rendered surfaces by
 * their size and alpha.
 */
#include "render/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "render/fonts.h"
#include "render/sprites.h"
#include "render/text_layout.h"
#include "render/window.h"

namespace render {
namespace {

// Draws the engine's tree into a 108×192 surface (a tenth of the logical screen) and reads pixels back.
struct Canvas {
    // The three members are initialised in the order they are declared, and each needs the one
    // before it, so they cannot be reordered. The format takes 32 bits a pixel, which is what lets
    // At read the pixels as Uint32.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    Renderer renderer{sdl, QL_TEST_DATA_DIR "/sprites"};
    ~Canvas() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void Draw(engine::Engine& engine) {
        renderer.Draw(engine.root());
        // SDL may hold draw commands back; presenting carries them out, so At reads a finished
        // frame. A test that calls renderer.Draw directly has to present by itself before it reads
        // pixels.
        SDL_RenderPresent(sdl);
    }
    // Logical coordinates → the pixel's colour.
    SDL_Color At(float x, float y) const {
        // Ten logical units make one pixel and the fraction is cut off, so the screen's centre
        // (540, 960) is pixel (54, 96).
        int px = static_cast<int>(x / 10), py = static_cast<int>(y / 10);
        // The pitch counts bytes, and a row may be padded, so the row offset comes from pitch / 4
        // rather than from the width.
        Uint32 value = static_cast<const Uint32*>(surface->pixels)[py * surface->pitch / 4 + px];
        SDL_Color c{};
        SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
        return c;
    }
};

// The image belongs to the engine's tree, so the returned reference is good only while the engine
// lives. Later children of the root are painted over it.
engine::Image& FullScreen(engine::Engine& engine, const char* sprite) {
    auto& node = engine.root().AddChild("image");
    node.Stretch();
    return node.Add<engine::Image>(sprite);
}

// One point is read in each quadrant around the centre (540, 960). A fill running the other way,
// or starting elsewhere, would light a different quadrant.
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
    // Half of 1080 puts the edge of the fill at x = 540; the points at 200 and 900 lie well to
    // either side of it.
    image.SetFillAmount(0.5f);
    Canvas canvas;
    canvas.Draw(engine);
    SDL_Color left = canvas.At(200, 960);
    EXPECT_NEAR(left.r, 0x2E, 2);
    EXPECT_NEAR(left.g, 0xCC, 2);
    EXPECT_LT(canvas.At(900, 960).g, 10);
    // Over black, half opacity takes green from 204 to about 102. The old pixels must be cleared
    // before the repaint: half of 204 laid over the old 204 would still read 204.
    image.node().Add<engine::CanvasGroup>().SetAlpha(0.5f);
    canvas.Draw(engine);
    EXPECT_NEAR(canvas.At(200, 960).g, 0xCC / 2.0, 4);
}

TEST(Renderer, ClipLimitsChildrenAndInactiveNodesAreNotDrawn) {
    engine::Engine engine;
    auto& view = engine.root().AddChild("view");
    // Anchor and pivot at zero put the view's left edge on the screen's, so it covers x from 0 to
    // 540. Its content is twice as wide, and only the clip keeps x = 900 black.
    view.SetAnchor({0, 0});
    view.SetPivot({0, 0});
    view.SetSize({540, 1920});
    view.Add<engine::Clip>();
    auto& content = view.AddChild("content");
    content.SetAnchor({0, 0});
    content.SetPivot({0, 0});
    content.SetSize({1080, 1920});
    content.Add<engine::Image>();  // no sprite: a plain rectangle
    // Added last and stretched over the screen, this red rectangle would cover both sample points
    // if it were drawn: green at 200 would drop to 0 and red at 900 would rise.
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
    // The label starts empty, so the first frame has no ink and the later ones must notice the new
    // text, the new colour and the emptied text in turn.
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
    // Emptying the text must still repaint the place where the old letter stood, although there is
    // nothing new to draw there.
    text.SetText("");
    canvas.Draw(engine);
    EXPECT_LT(canvas.At(540, 960).b, 10);
}

// The box moves from the centre to x = 840, and both its old and its new place need repainting.
// Together they span x from 440 to 940 and y from 860 to 1060, about 50 by 20 pixels, far below
// the limit of 5184.
TEST(Renderer, ARedrawOfWhatChangedLeavesNoTraceWhereANodeWas) {
    engine::Engine engine;
    auto& background = FullScreen(engine, "white");
    background.SetColor(engine::Color::Hex(0x000080));
    auto& box = engine.root().AddChild("box");
    box.SetSize({200, 200});
    box.Add<engine::Image>("", engine::Color::Hex(0xFF0000));
    auto& still = engine.root().AddChild("still");
    still.SetSize({200, 200});
    // Positions are offsets from the centre here, so this box sits around y = 1560, outside the
    // area that the moving box makes the renderer repaint.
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
    // An empty rectangle is how Draw reports that the tree matches the last frame.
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
        // Odd boxes show a picture and even ones a plain rectangle, so both kinds of drawing are
        // mixed. The colour step adds 0x10 to each channel and ends at 0x90A0F0 for box 7, so no
        // channel carries into the next.
        box.Add<engine::Image>(i % 2 ? "answer_button" : "", engine::Color::Hex(0x203080 + 0x101010 * i));
        auto& label = box.AddChild("label");
        label.Stretch();
        label.Add<engine::Text>("Row " + std::to_string(i), 40);
        // Boxes 0, 3 and 6 get a group. The fade below looks up the one on box 3, so that box must
        // stay among them.
        if (i % 3 == 0) box.Add<engine::CanvasGroup>();
        boxes.push_back(&box);
    }
    engine::Tween::Scale(*boxes[0], {1.3f, 1.3f}, 0.4).Loops(engine::TweenRef::kInfinite, true);
    engine::Tween::MoveLocalX(*boxes[1], 300, 0.7).Loops(engine::TweenRef::kInfinite, true);
    engine::Tween::Alpha(*boxes[3]->Get<engine::CanvasGroup>(), 1, 0.2f, 0.5)
        .Loops(engine::TweenRef::kInfinite, true);
    // This tween ends after 0.6 of the 3 simulated seconds, so the box passes from changing in
    // every frame to standing still, while the looping ones keep moving.
    engine::Tween::Color(*boxes[4]->Get<engine::Image>(), engine::Color::Hex(0xE74C3C), 0.6);
    Canvas partial;
    for (int frame = 0; frame < 90; ++frame) {
        // The tweens advance first, then the edits below are made, then the frame is drawn, so one
        // Draw has to take in both sorts of change.
        engine.Step(1.0 / 30);
        // Frames 5, 15 and so on to 85 make nine toggles, so this box ends hidden and its place
        // must show what lies behind it.
        if (frame % 10 == 5) boxes[5]->SetActive(!boxes[5]->activeSelf());
        if (frame % 7 == 3)
            boxes[6]->Find("label")->Get<engine::Text>()->SetText("Frame " + std::to_string(frame));
        // The pointer in boxes[7] is dead from here on; no later step of the loop may use it.
        if (frame == 40) boxes[7]->Destroy();
        // Only the drawing order changes here, not the box's own place or look.
        if (frame == 60) boxes[2]->SetAsLastSibling();
        partial.Draw(engine);
    }
    Canvas whole;
    // The tree has not been stepped since the last partial frame, so both canvases show the same
    // state. Passing true asks for a full repaint.
    whole.renderer.Draw(engine.root(), true);
    SDL_RenderPresent(whole.sdl);
    int differing = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 108; ++x) {
            // The added 5 aims at the middle of a pixel's ten units: x = 107 gives 1075, which At
            // turns back into 107. Each pixel is compared once.
            SDL_Color a = partial.At(x * 10.0f + 5, y * 10.0f + 5),
                      b = whole.At(x * 10.0f + 5, y * 10.0f + 5);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Renderer, ANewScreenKeepsNoneOfThePicturesOfTheOneItReplaces) {
    engine::Engine engine;
    FullScreen(engine, "background");
    auto& old = engine.root().AddChild("old");
    old.SetSize({400, 100});
    old.Add<engine::Image>("answer_button");
    Canvas canvas;
    canvas.Draw(engine);
    EXPECT_EQ(canvas.renderer.sprites().textureCount(), 2u);
    old.SetActive(false);
    auto& next = engine.root().AddChild("next");
    next.SetSize({200, 200});
    next.Add<engine::Image>("white");
    // Has to come before the Draw that first shows the new screen: that frame tells which pictures
    // are still needed. A count of three below would mean the old button was still held.
    canvas.renderer.DropUnusedOnNextDraw();
    canvas.Draw(engine);
    EXPECT_EQ(canvas.renderer.sprites().textureCount(), 2u);  // the background stays, "white" came
    next.SetActive(false);
    canvas.Draw(engine);
    // Unlike the deferred call above, this one acts at once on what the last frame showed, so
    // "white" goes with its hidden node and the background alone remains.
    canvas.renderer.DropUnused();  // at rest: exactly what the last frame shows
    EXPECT_EQ(canvas.renderer.sprites().textureCount(), 1u);
}

// The background stands still while the small box changes, so its picture must count as in use
// because it is on screen, not because it was lately painted whole. The hidden button has no such
// claim and must be gone by the end.
TEST(Renderer, APictureOnScreenStaysCachedWhileOnlyOtherThingsAreRepainted) {
    engine::Engine engine;
    FullScreen(engine, "background");
    auto& box = engine.root().AddChild("box");
    box.SetSize({100, 100});
    auto& image = box.Add<engine::Image>("white");
    auto& gone = engine.root().AddChild("gone");
    gone.SetSize({300, 300});
    gone.Add<engine::Image>("answer_button");
    Canvas canvas;
    canvas.Draw(engine);
    gone.SetActive(false);
    // The bound is inclusive, so one frame more than kKeepFrames is drawn, enough for a picture
    // unused since the start to pass the limit.
    for (std::uint64_t frame = 0; frame <= Renderer::kKeepFrames; ++frame) {
        // The colour alternates so that each frame has something to repaint; an unchanged tree
        // would draw nothing. The first pass also repaints the place of the hidden node, 30 by 30
        // pixels, still well under the limit.
        image.SetColor(frame % 2 ? engine::Color::Hex(0x2ECC71) : engine::Color::Hex(0xE74C3C));
        SDL_Rect area = canvas.renderer.Draw(engine.root());
        ASSERT_LT(area.w * area.h, 108 * 192 / 4);  // the background itself is not repainted
    }
    EXPECT_EQ(canvas.renderer.sprites().textureCount(), 2u);  // background and box; not the gone one
}

// Every pixel of two canvases that differs.
int Differing(const Canvas& a, const Canvas& b) {
    // Counts exact mismatches with no tolerance. That suits two frames painted from the same tree
    // by the same means; comparisons of differently made pictures below allow a small error
    // instead.
    int differing = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 108; ++x) {
            SDL_Color p = a.At(x * 10.0f + 5, y * 10.0f + 5), q = b.At(x * 10.0f + 5, y * 10.0f + 5);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++differing;
        }
    }
    return differing;
}

TEST(Renderer, WhatAWholeWindowCoverHidesIsLetGoAndComesBackWhenItGoes) {
    // A screen, then a card over all of it: translucent (a dim), an opaque picture seen before (an
    // advert card on the home screen's background), a plain opaque colour; then the card goes.
    engine::Engine engine;
    FullScreen(engine, "background");
    auto& box = engine.root().AddChild("box");
    box.SetSize({400, 100});
    box.Add<engine::Image>("answer_button");
    auto& card = engine.root().AddChild("card");
    card.Stretch();
    // With no sprite the dim needs no texture, so the three counted next are the background, the
    // button and the label's "white".
    auto& picture = card.Add<engine::Image>("", engine::Color::Black(0.65f));
    auto& label = card.AddChild("label");
    label.SetSize({600, 120});
    label.Add<engine::Image>("white", engine::Color::Hex(0xF5C542));
    Canvas canvas;
    canvas.Draw(engine);
    EXPECT_EQ(canvas.renderer.sprites().textureCount(), 3u);  // under a dim everything is still drawn
    EXPECT_GT(canvas.At(540, 960).b, 0);

    // The card now uses the same picture as the screen behind it, so one texture serves both. The
    // hidden button is the one let go, and this Draw does it without a DropUnused call.
    picture.SetSprite("background");
    picture.SetColor(engine::Color::White());
    canvas.Draw(engine);
    EXPECT_EQ(canvas.renderer.sprites().textureCount(), 2u);  // the card's background and its label
    EXPECT_GT(canvas.At(540, 960).r, 200);                    // the label on top

    // A cover of plain colour has no texture of its own, so once the hidden background is dropped
    // too, only the label's picture is left.
    picture.SetSprite("");
    picture.SetColor(engine::Color::Hex(0x204060));
    canvas.Draw(engine);
    canvas.renderer.DropUnused();  // at rest: the background under the card is not on screen either
    EXPECT_EQ(canvas.renderer.sprites().textureCount(), 1u);
    // The label reaches only from y = 900 to 1020, so this point shows the bare card, in exactly
    // the colour set.
    SDL_Color under = canvas.At(540, 1500);
    EXPECT_EQ(under.r, 0x20);
    EXPECT_EQ(under.b, 0x60);

    // The pictures dropped under the card must be made again and painted over the whole screen;
    // comparing with a full redraw shows whether any part was left out.
    card.SetActive(false);
    canvas.Draw(engine);
    Canvas whole;
    whole.renderer.Draw(engine.root(), true);
    SDL_RenderPresent(whole.sdl);
    EXPECT_EQ(Differing(canvas, whole), 0);
}

TEST(Renderer, OfABackgroundTallerThanTheWindowOnlyTheRowsThatShowAreMadeAndKept) {
    // The play screen's background is made for taller phones: 2340 units high, centred on the 1920.
    engine::Engine engine;
    auto& background = engine.root().AddChild("background");
    background.SetSize({1080, 2340});
    background.Add<engine::Image>("background_0");
    Canvas canvas;
    canvas.Draw(engine);
    // At full height the picture would be 234 rows; the texture may hold only the 192 that show,
    // at four bytes a pixel.
    EXPECT_EQ(canvas.renderer.sprites().textureBytes(), std::size_t{108} * 192 * 4);

    // The same rows as the whole picture made at its full height shows.
    SDL_Surface* tall = SDL_CreateRGBSurfaceWithFormat(0, 108, 234, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(tall);
    {
        // The inner block ends the cache, and the textures it owns, before the SDL renderer they
        // were made with is destroyed below.
        SpriteCache whole(QL_TEST_DATA_DIR "/sprites");
        SDL_Texture* texture = whole.Get(sdl, "background_0", 108, 234);
        ASSERT_NE(texture, nullptr);
        SDL_RenderCopy(sdl, texture, nullptr, nullptr);
        SDL_RenderPresent(sdl);
    }
    // Keeps the largest difference in any single channel, so one bad row cannot vanish in an
    // average.
    int worst = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 108; ++x) {
            SDL_Color p = canvas.At(x * 10.0f + 5, y * 10.0f + 5), q{};
            // The 42 surplus rows are split evenly by the centring, so row 0 of the screen is row
            // 21 of the tall picture.
            Uint32 value = static_cast<const Uint32*>(tall->pixels)[(y + 21) * tall->pitch / 4 + x];
            SDL_GetRGB(value, tall->format, &q.r, &q.g, &q.b);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    EXPECT_LE(worst, 6);  // the rasteriser's own anti-aliasing steps; a row off gives 11 or more
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(tall);
}

TEST(Renderer, ASlicedPanelKeepsOnlyItsEndsAndOneColumnAndLooksAsDrawnWhole) {
    // Builds the same scene twice, differing only in the sliced ends, so any difference in bytes
    // or pixels comes from the slicing.
    auto build = [](engine::Engine& engine, bool sliced) {
        FullScreen(engine, "background");
        auto& panel = engine.root().AddChild("panel");
        panel.SetSize({900, 760});
        auto& image = panel.Add<engine::Image>("dialog_panel");
        if (sliced) image.SetSlicedEnds(72, 72);
    };
    engine::Engine slicedEngine, wholeEngine;
    build(slicedEngine, true);
    build(wholeEngine, false);
    Canvas sliced, whole;
    sliced.Draw(slicedEngine);
    whole.Draw(wholeEngine);
    // Both scenes hold the same full-screen background, so its bytes are taken off to leave the
    // panel's alone.
    const std::size_t background = std::size_t{108} * 192 * 4;
    // 900 by 760 units are 90 by 76 pixels, or 27360 bytes whole. The sliced panel needs 17
    // columns, 5168 bytes: 72 units come to 7.2 pixels an end, rounded up to 8.
    EXPECT_EQ(whole.renderer.sprites().textureBytes() - background, std::size_t{90} * 76 * 4);
    // 72 of 900 units at 90 pixels: 8 pixels an end, and one column.
    EXPECT_EQ(sliced.renderer.sprites().textureBytes() - background, std::size_t{8 + 1 + 8} * 76 * 4);
    int worst = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 108; ++x) {
            SDL_Color p = sliced.At(x * 10.0f + 5, y * 10.0f + 5), q = whole.At(x * 10.0f + 5, y * 10.0f + 5);
            // The middle is drawn from a single column, so this would show any column between the
            // ends that differs from it by more than the rasteriser's steps.
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    EXPECT_LE(worst, 6);

    // A new picture on the image is drawn whole until its own ends are set.
    slicedEngine.root().Find("panel")->Get<engine::Image>()->SetSprite("play_result_panel");
    EXPECT_EQ(slicedEngine.root().Find("panel")->Get<engine::Image>()->sliceLeft(), 0);
}

TEST(Renderer, APictureClippedAwayEntirelyIsNeitherRasterisedNorDrawn) {
    engine::Engine engine;
    auto& view = engine.root().AddChild("view");
    view.SetSize({400, 400});
    view.Add<engine::Clip>();
    auto& inside = view.AddChild("inside");
    inside.SetSize({400, 400});
    inside.Add<engine::Image>("white");
    auto& beside = view.AddChild("beside");  // the next page of a pager: on screen, outside the view
    beside.SetSize({400, 400});
    // The view spans x from 340 to 740 and this box from 760 to 1160. Part of it would be on the
    // screen, so only the view's clip can rule it out.
    beside.SetPosition({420, 0});
    beside.Add<engine::Image>("answer_button");
    Canvas canvas;
    canvas.Draw(engine);
    EXPECT_EQ(canvas.renderer.sprites().textureCount(), 1u);
}

TEST(Window, TheFirstWindowFitsTheFreePartOfTheScreenInTheGamesShape) {
    struct Case {
        WindowRect area;
        int w, h;
        WindowRect expected;
    };
    // The smaller of the two scales decides and fractions are cut off. In 1366 by 741, 540 * 741 /
    // 960 gives 416 wide, and (1366 - 416) / 2 gives x = 475. In the narrow area 960 * 300 / 540
    // gives 533 high, and half the 1467 left over gives y = 733.
    const Case cases[] = {
        {{0, 0, 1920, 1050}, 540, 960, {690, 45, 540, 960}},    // fits: its own size, centred
        {{0, 27, 1366, 741}, 540, 960, {475, 27, 416, 741}},    // a laptop under a panel: as tall as fits
        {{0, 0, 1366, 710}, 1080, 1920, {483, 0, 399, 710}},    // --window 1080x1920: shrunk, same shape
        {{100, 0, 300, 2000}, 540, 960, {100, 733, 300, 533}},  // narrow: the width decides
        {{0, 0, 540, 960}, 540, 960, {0, 0, 540, 960}},
    };
    for (const auto& c : cases) {
        WindowRect got = FitToArea(c.area, c.w, c.h);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
        EXPECT_LE(got.y + got.h, c.area.y + c.area.h);
        // Cutting a side to whole pixels bends the shape a little: 416 / 741 is 0.5614 against
        // 0.5625, inside the tolerance.
        EXPECT_NEAR(static_cast<double>(got.w) / got.h, static_cast<double>(c.w) / c.h, 0.005);
    }
}

TEST(Window, TheLastPlaceIsTakenOnlyWhenItLiesWhollyOnAConnectedDisplay) {
    // A laptop screen and a second display to its right.
    const std::vector<WindowRect> displays = {{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
    struct Case {
        WindowPlace place;
        bool fits;
    };
    // Both far edges count, not just the corner: 1200 + 416 is past the first display's 1366, and
    // 50 + 1100 is past the second one's 1080. A place with no width is refused even though it
    // lies inside a display.
    const Case cases[] = {
        {{100, 0, 416, 741}, true},
        {{2000, 50, 540, 960}, true},        // on the second display
        {{1200, 0, 416, 741}, false},        // across both
        {{2000, 50, 540, 1100}, false},      // taller than the display it is on
        {{-300, 0, 416, 741}, false},        // partly off the left edge
        {{3400, 0, 540, 960}, false},        // where a display unplugged since was
        {{2147483000, 0, 540, 960}, false},  // a damaged profile: no overflow
        {{0, 0, 0, 741}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitsADisplay(c.place, displays), c.fits) << c.place.x << "," << c.place.y;
    }
    // With no display known no place can fit, so the saved one is not taken.
    EXPECT_FALSE(FitsADisplay({0, 0, 540, 960}, {}));
}

TEST(Fonts, OnlyTheFontsUsedLastStayOpen) {
    FontLibrary fonts;
    TTF_Font* small = fonts.Get(Script::Latin, engine::FontRole::Regular, 20);
    ASSERT_NE(small, nullptr);
    fonts.Get(Script::Latin, engine::FontRole::Regular, 30);
    fonts.Get(Script::Latin, engine::FontRole::Bold, 30);
    // This call opens nothing, as the count of three shows, but it moves the font ahead of Regular
    // 30, which becomes the oldest and the one that KeepRecent(2) closes.
    fonts.Get(Script::Latin, engine::FontRole::Regular, 20);  // used again: the most recent now
    EXPECT_EQ(fonts.openCount(), 3u);
    fonts.KeepRecent(2);
    EXPECT_EQ(fonts.openCount(), 2u);
    // The same pointer proves that the font stayed open. Pointers from Get must not be used once
    // their font has been closed, so `small` is not touched after KeepRecent(0).
    EXPECT_EQ(fonts.Get(Script::Latin, engine::FontRole::Regular, 20), small);    // kept, not reopened
    EXPECT_NE(fonts.Get(Script::Latin, engine::FontRole::Regular, 30), nullptr);  // reopened
    EXPECT_EQ(fonts.openCount(), 3u);
    fonts.KeepRecent(0);
    EXPECT_EQ(fonts.openCount(), 0u);
    fonts.Get(Script::Latin, engine::FontRole::Bold, 30);
    fonts.Rest();  // at rest: no font open, fontconfig let go
    EXPECT_EQ(fonts.openCount(), 0u);
    EXPECT_NE(fonts.Get(Script::Latin, engine::FontRole::Bold, 30), nullptr);
    EXPECT_NE(fonts.FileFor(Script::Devanagari, engine::FontRole::Regular).find("Devanagari"),
              std::string::npos);  // a face not looked up before: fontconfig starts again
}

TEST(Fonts, ScriptDecidesTheFace) {
    EXPECT_EQ(DetectScript("Hello"), Script::Latin);
    // Text that starts in Latin still counts as Arabic when Arabic letters follow, so the first
    // letters alone do not decide.
    EXPECT_EQ(DetectScript("Prix: مرحبا"), Script::Arabic);
    EXPECT_EQ(DetectScript("नमस्ते"), Script::Devanagari);
    FontLibrary fonts;
    EXPECT_NE(fonts.FileFor(Script::Arabic, engine::FontRole::Regular).find("Arabic"), std::string::npos);
    EXPECT_NE(fonts.FileFor(Script::Devanagari, engine::FontRole::Regular).find("Devanagari"),
              std::string::npos);
    EXPECT_NE(fonts.Get(Script::Latin, engine::FontRole::Bold, 32), nullptr);
}

// Where ink lies in a white-on-clear text surface.
struct Ink {
    // With right and bottom at -1 and left and top at 0, an untouched Ink has a width and height
    // of 0.
    int left = 0, top = 0, right = -1, bottom = -1;
    std::vector<int> columns;  // alpha summed down each column
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Ink InkOf(SDL_Surface* surface) {
    Ink ink;
    // Starting at the far edges lets the first inked pixel win each std::min. If no pixel is
    // inked, right stays below left and width() comes out negative.
    ink.left = surface->w;
    ink.top = surface->h;
    ink.columns.assign(static_cast<std::size_t>(surface->w), 0);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            // Faint edge pixels are added here before the threshold below skips them: the column
            // sums keep the full outline for matching, while the box counts only pixels at least
            // half opaque.
            ink.columns[static_cast<std::size_t>(x)] += a;
            if (a < 128) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// The offset at which `piece`'s columns best match inside `whole`'s.
int BestOffset(const std::vector<int>& whole, const std::vector<int>& piece) {
    // Stays -1 when the piece is wider than the whole, since the loop then has no offset to try.
    int best = -1;
    long bestError = 0;
    // The sizes are added rather than subtracted, because they are unsigned and a longer piece
    // would wrap the difference round to a huge number.
    for (std::size_t at = 0; at + piece.size() <= whole.size(); ++at) {
        long error = 0;
        for (std::size_t k = 0; k < piece.size(); ++k) error += std::labs(whole[at + k] - piece[k]);
        // A strict comparison keeps the leftmost of equally good offsets.
        if (best < 0 || error < bestError) {
            best = static_cast<int>(at);
            bestError = error;
        }
    }
    return best;
}

// Owns one SDL surface and frees it when the scope ends, including when a failed ASSERT leaves the
// test early. Null is accepted, as RenderText returns it for empty text. It must not be copied,
// since both copies would free the same surface.
struct Surface {
    SDL_Surface* s;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    ~Surface() {
        if (s != nullptr) SDL_FreeSurface(s);
    }
};

TEST(TextLayout, ACharacterItsFaceLacksIsDrawnFromAFaceThatHasIt) {
    FontLibrary fonts;
    TTF_Font* latin = fonts.Get(Script::Latin, engine::FontRole::Regular, 60);
    ASSERT_NE(latin, nullptr);
    // The test proves nothing if the Latin face has the character, so this stops it when the
    // installed font does.
    ASSERT_EQ(TTF_GlyphIsProvided32(latin, 0x2212), 0) << "the case needs a character Noto Sans lacks";
    for (auto role : {engine::FontRole::Regular, engine::FontRole::Bold}) {
        // A minus sign is a thin bar; the missing-glyph box would be as tall as a capital.
        Surface minus(RenderText(fonts, "\u2212", TextStyle{role, 60, 0, engine::HAlign::Center}));
        ASSERT_NE(minus.s, nullptr);
        Ink ink = InkOf(minus.s);
        EXPECT_GT(ink.width(), 3 * ink.height()) << ink.width() << "x" << ink.height();
    }
    EXPECT_NE(FindFaceWith(0x2212, false, true).find("Noto"), std::string::npos);
    EXPECT_TRUE(ShippedFontsCanShow(0x2212));
    EXPECT_TRUE(ShippedFontsCanShow(U'é'));
    EXPECT_TRUE(ShippedFontsCanShow(0x200D)) << "a joiner draws nothing of its own";
    EXPECT_FALSE(ShippedFontsCanShow(0xE000)) << "no face has a private-use character";
    EXPECT_FALSE(ShippedFontsCanShow(0x1F600)) << "the game installs no emoji face";
}

TEST(TextLayout, LinesBreakAtSpacesWithinTheWidthAndMeasureAsDrawn) {
    FontLibrary fonts;
    TTF_Font* font = fonts.Get(Script::Latin, engine::FontRole::Regular, 40);
    ASSERT_NE(font, nullptr);
    // Measures with the very font used for layout, so the wrap widths below fit that font's real
    // glyph sizes instead of fixed numbers.
    auto width = [&](const char* text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text, &w, &h);
        return w;
    };
    struct Case {
        const char* text;
        int wrap;
        int lines;
    };
    // A line exactly as wide as the limit still fits, while one pixel less sends "two" to the next
    // line. The empty line between two breaks counts as a line, and text of spaces alone still
    // takes one.
    const Case cases[] = {
        {"one two three", 0, 1},
        {"one two three", width("one two"), 2},
        {"one two three", width("one two") - 1, 3},
        {"one\ntwo\n\nthree", 0, 4},
        {"Supercalifragilistic", width("Supercali"), 3},  // a word wider than a line breaks inside
        {"  ", 0, 1},
    };
    int skip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style{engine::FontRole::Regular, 40, c.wrap, engine::HAlign::Left};
        SDL_Point size = MeasureText(fonts, c.text, style);
        // Lines are one skip apart, but the last adds only the font's height, so a single line
        // measures just that height.
        EXPECT_EQ(size.y, (c.lines - 1) * skip + height);
        if (c.wrap > 0) {
            EXPECT_LE(size.x, c.wrap);
        }
        Surface drawn(RenderText(fonts, c.text, style));
        ASSERT_NE(drawn.s, nullptr);
        // The measured size and the drawn surface must agree to the pixel, or a caller that
        // reserves room from the measurement would misplace the text.
        EXPECT_EQ(drawn.s->w, size.x);
        EXPECT_EQ(drawn.s->h, size.y);
    }
    EXPECT_EQ(MeasureText(fonts, "", {}).y, 0);
    EXPECT_EQ(RenderText(fonts, "", {}), nullptr);
}

TEST(TextLayout, RightToLeftRunsAreSetFromTheRightWithLeftToRightOnesInside) {
    FontLibrary fonts;
    struct Case {
        const char* text;
        const char* piece;
        bool atLeft;
    };
    // Latin and digits end up at the left and Arabic at the right whichever comes first: a line
    // that opens in Arabic runs from right to left, so what follows is set to its left.
    const Case cases[] = {
        {"abc \u0645\u0631\u062d\u0628\u0627", "abc", true},
        {"abc \u0645\u0631\u062d\u0628\u0627", "\u0645\u0631\u062d\u0628\u0627", false},
        {"\u0645\u0631\u062d\u0628\u0627 abc", "abc", true},
        {"\u0645\u0631\u062d\u0628\u0627 abc", "\u0645\u0631\u062d\u0628\u0627", false},
        {"\u0645\u0631\u062d\u0628\u0627 123", "123", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.piece);
        TextStyle style{engine::FontRole::Regular, 40, 0, engine::HAlign::Left};
        Surface whole(RenderText(fonts, c.text, style)), piece(RenderText(fonts, c.piece, style));
        ASSERT_NE(whole.s, nullptr);
        ASSERT_NE(piece.s, nullptr);
        // Rendering the piece alone gives its column profile, and the offset where that matches
        // best tells where the piece landed in the whole line.
        int at = BestOffset(InkOf(whole.s).columns, InkOf(piece.s).columns);
        // A piece at the right edge starts at the whole width less its own. The two pixels allowed
        // below absorb small differences in spacing at its ends.
        int expected = c.atLeft ? 0 : whole.s->w - piece.s->w;
        EXPECT_NEAR(at, expected, 2) << "width " << whole.s->w << ", piece " << piece.s->w;
    }
}

}  // namespace
}  // namespace render
