/*
 * Drives a SnapScrollRect with an engine of its own, stepped at 60 frames a second. Pager builds
 * the view and records page turns; tests jump, glide or drag, then check the resting offset, the
 * index or the turns. Pointer events are queued before a frame is stepped, so the number of frames
 * in a drag sets its speed. SetPage raises a turn too, so the drag tests clear the list first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "economy/snap_scroll_rect.h"
#include "engine/engine.h"

namespace quiz {
namespace {

// Five pages of 600 × 400 in a clipped viewport in the middle of the screen, with one indicator each.
struct Pager {
    // Pages are one viewport width apart, so page n rests at -600n, although a page itself is 560
    // wide.
    static constexpr float kStep = 600;
    // Declared first because `viewport` is created from its root; it is also destroyed last, after
    // the connection.
    engine::Engine engine;
    engine::Node& viewport = engine.root().AddChild("viewport");
    SnapScrollRect* view = nullptr;
    std::vector<int> turns;
    engine::Connection turned;

    explicit Pager(int pages = 5) {
        viewport.SetSize({kStep, 400});
        viewport.Add<engine::Clip>();
        auto& content = viewport.AddChild("content");
        auto& dots = engine.root().AddChild("dots");
        view = &viewport.Add<SnapScrollRect>();
        view->content = &content;
        for (int i = 0; i < pages; ++i) {
            auto& page = content.AddChild("page" + std::to_string(i));
            page.SetSize({560, 380});
            page.Add<engine::Image>();
            view->indicators.push_back(&dots.AddChild("dot" + std::to_string(i)));
        }
        turned = view->onPageChanged.Connect([this](int page) { turns.push_back(page); });
        Frame();
    }
    void Frame() { engine.Step(1.0 / 60); }
    void Advance(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) Frame();
    }
    engine::Vec2 center() const { return viewport.ScreenRect().Center(); }
    // Drags the pointer from the middle by `dx` in `frames` equal moves, one a frame, then lets go; with
    // no frames, the press, the move and the release all come in one frame.
    void Drag(float dx, int frames) {
        // A dx of -360 over 30 frames gives moves of 12 pixels each. The press then gets a frame
        // of its own, and the release repeats the last position.
        engine::Vec2 at = center();
        engine.input().QueuePointerDown(at);
        if (frames == 0) engine.input().QueuePointerMove(at + engine::Vec2{dx, 0});
        if (frames > 0) Frame();
        for (int i = 1; i <= frames; ++i) {
            engine.input().QueuePointerMove(
                at + engine::Vec2{dx * static_cast<float>(i) / static_cast<float>(frames), 0});
            Frame();
        }
        engine.input().QueuePointerUp(at + engine::Vec2{dx, 0});
        Frame();
    }
    float contentX() const { return view->content->localX(); }
    int shownIndicator() const {
        int shown = -1;
        for (std::size_t i = 0; i < view->indicators.size(); ++i) {
            // 99 marks two or more lit indicators and -1 none, so neither can pass for a page.
            if (view->indicators[i]->activeSelf()) shown = shown < 0 ? static_cast<int>(i) : 99;
        }
        return shown;
    }
};

TEST(SnapScrollRect, PagesRestAtEvenStepsAndSetPageJumpsThereRaisingTheTurn) {
    Pager p;
    p.view->SetPage(3);
    // Five pages make four steps, so page 3 rests at 3/4. Pages out of range are clamped: 9 gives
    // 4 and -2 gives 0.
    EXPECT_FLOAT_EQ(p.view->normalizedPosition(), 0.75f);
    EXPECT_FLOAT_EQ(p.contentX(), -3 * Pager::kStep);
    EXPECT_EQ(p.turns, (std::vector<int>{3}));
    EXPECT_EQ(p.shownIndicator(), 3);
    p.view->SetPage(9);
    EXPECT_EQ(p.view->index(), 4);
    p.view->SetPage(-2);
    EXPECT_EQ(p.view->index(), 0);
    EXPECT_EQ(p.turns, (std::vector<int>{3, 4, 0}));
}

TEST(SnapScrollRect, MovingToAPageGlidesThereAndComesToRestExactly) {
    Pager p;
    p.view->MoveToPage(2);
    // Index and indicator switch at once, while the content takes time. Page 2 lies at 0.5, so a
    // tenth of a second must leave the position short of that.
    EXPECT_EQ(p.view->index(), 2);
    EXPECT_EQ(p.shownIndicator(), 2);
    p.Advance(0.1);
    float partway = p.view->normalizedPosition();
    EXPECT_GT(partway, 0.05f);
    EXPECT_LT(partway, 0.5f);
    p.Advance(2);
    EXPECT_FALSE(p.view->gliding());
    EXPECT_FLOAT_EQ(p.contentX(), -2 * Pager::kStep);
    EXPECT_FALSE(p.view->animatesEveryFrame) << "at rest it asks for no frames";
}

TEST(SnapScrollRect, NextAndPreviousStopAtTheEndsButStillTurn) {
    Pager p;
    p.view->PreviousPage();
    p.view->SetPage(4);
    p.view->NextPage();
    // A step past either end raises the turn again for the page it stays on: 0 from PreviousPage,
    // then 4 from SetPage and 4 from NextPage.
    EXPECT_EQ(p.turns, (std::vector<int>{0, 4, 4}));
    EXPECT_EQ(p.view->index(), 4);
}

struct DragCase {
    const char* name;
    int from;
    float dx;    // pointer movement in pixels
    int frames;  // one move a frame: 30 frames are half a second, 2 frames a flick
    int to;
};

class Drags : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drags, ASlowDragRestsOnTheNearestPageAQuickFlickTurnsInItsDirection) {
    const DragCase& c = GetParam();
    Pager p;
    p.view->SetPage(c.from);
    p.turns.clear();
    p.Drag(c.dx, c.frames);
    p.Advance(2);
    EXPECT_EQ(p.view->index(), c.to);
    // One turn is raised even when the view settles back on the page it started from.
    EXPECT_EQ(p.turns, (std::vector<int>{c.to}));
    EXPECT_FLOAT_EQ(p.contentX(), -static_cast<float>(c.to) * Pager::kStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, Drags,
                         ::testing::Values(DragCase{"slowPastHalfway", 2, -0.6f * Pager::kStep, 30, 3},
                                           DragCase{"slowShortOfHalfway", 2, -0.4f * Pager::kStep, 30, 2},
                                           DragCase{"slowBackTwoPages", 3, 1.8f * Pager::kStep, 40, 1},
                                           DragCase{"flickForward", 2, -0.3f * Pager::kStep, 2, 3},
                                           DragCase{"flickBack", 2, 0.3f * Pager::kStep, 2, 1},
                                           DragCase{"flickTooShortStays", 2, -0.1f * Pager::kStep, 2, 2},
                                           DragCase{"flickPastTheLastPage", 4, -0.3f * Pager::kStep, 2, 4},
                                           DragCase{"flickWithinOneFrame", 1, -0.3f * Pager::kStep, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SnapScrollRect, AFlickWaitsATenthOfASecondBeforeItTurns) {
    Pager p;
    p.view->SetPage(1);
    p.turns.clear();
    p.Drag(-0.3f * Pager::kStep, 2);
    // Drag() has already released the pointer. 0.05 s later the flick is still pending; 0.15 s
    // later it has turned.
    p.Advance(0.05);
    EXPECT_TRUE(p.turns.empty());
    p.Advance(0.1);
    EXPECT_EQ(p.turns, (std::vector<int>{2}));
}

TEST(SnapScrollRect, TheScaleEffectGrowsTheCurrentPageAtOnceOrOverItsTime) {
    Pager p;
    // Other pages rest at scale 1.0 and the current one at 1.2, with 0.3 seconds to change.
    // SetPage applies this without a frame; MoveToPage is checked halfway, at 0.15 s, and again at
    // 0.45 s.
    p.view->scaleItem = {true, 1.0f, 1.2f, 0.3};
    p.view->SetPage(1);
    auto& pages = p.view->content->children();
    EXPECT_FLOAT_EQ(pages[1]->scale().x, 1.2f);
    EXPECT_FLOAT_EQ(pages[0]->scale().x, 1.0f);
    p.view->MoveToPage(2);
    p.Advance(0.15);
    EXPECT_GT(pages[2]->scale().x, 1.0f);
    EXPECT_LT(pages[2]->scale().x, 1.2f);
    p.Advance(0.3);
    EXPECT_FLOAT_EQ(pages[2]->scale().x, 1.2f);
    EXPECT_FLOAT_EQ(pages[1]->scale().x, 1.0f);
}

TEST(SnapScrollRect, AVerticalViewScrollsAlongY) {
    Pager p;
    p.view->horizontal = false;
    p.viewport.SetSize({600, 400});
    // The pages are laid out again for the new direction. The step is now the viewport's height,
    // 400, so page 2 rests at -800.
    p.view->LayoutPages();
    p.view->SetPage(2);
    EXPECT_FLOAT_EQ(p.view->content->localY(), -2 * 400.0f);
    EXPECT_FLOAT_EQ(p.view->content->localX(), 0);
}

}  // namespace
}  // namespace quiz
