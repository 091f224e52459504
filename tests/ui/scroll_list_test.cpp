// The scrolling list: entries one under another, dragged within the list's bounds.
#include "ui/scroll_list.h"

#include <gtest/gtest.h>

#include "support/ui_fixture.h"

namespace quiz {
namespace {

// Five entries of height 100 with gaps of 10 make 540 of content in a view 300 high, which leaves
// 240 to scroll.
class ScrollListTest : public testing::UiTest {
  protected:
    ScrollListTest() {
        engine::Node& view = engine.root().AddChild("list");
        view.SetSize({400, 300});
        list = &view.Add<ScrollList>();
        list->content = &view.AddChild("content");
        list->spacing = 10;
        for (int i = 0; i < 5; ++i) {
            engine::Node& entry = list->content->AddChild("entry" + std::to_string(i));
            entry.SetSize({400, 100});
            entry.Add<engine::Image>("white");
        }
        // Lays the entries out before a test reads their positions.
        Frame();
    }
    // Drags from the middle of the list by `dy`, a move a frame, and lets go.
    void Drag(float dy) {
        engine::Vec2 at = list->node().ScreenRect().Center();
        engine.input().QueuePointerDown(at);
        Frame();
        // The drag comes in quarters: for -120 the pointer stands at -30, -60, -90 and -120. The
        // release repeats the last position and so adds no movement.
        for (int i = 1; i <= 4; ++i) {
            engine.input().QueuePointerMove(at + engine::Vec2{0, dy * static_cast<float>(i) / 4});
            Frame();
        }
        engine.input().QueuePointerUp(at + engine::Vec2{0, dy});
        Frame();
    }
    // Where entry i begins, from the top of the list.
    float Top(int i) {
        // Taken relative to the list, so the value changes with scrolling but not with the list's
        // place on the screen.
        return list->content->children()[static_cast<std::size_t>(i)]->ScreenRect().y -
               list->node().ScreenRect().y;
    }

    ScrollList* list = nullptr;
};

TEST_F(ScrollListTest, EntriesStandOneUnderAnotherAndADragScrollsWithinTheList) {
    EXPECT_EQ(list->EntryCount(), 5);
    EXPECT_EQ(Top(0), 0);
    EXPECT_EQ(Top(3), 330);
    // Dragging upwards is a negative distance and increases the offset.
    Drag(-120);
    EXPECT_EQ(list->offset(), 120);
    EXPECT_EQ(Top(3), 330 - 120);
    Drag(-1000);
    EXPECT_EQ(list->offset(), 5 * 100 + 4 * 10 - 300) << "no further than the last entry";
    Drag(2000);
    EXPECT_EQ(list->offset(), 0);
    list->scrollEnabled = false;
    Drag(-120);
    EXPECT_EQ(list->offset(), 0);
}

TEST_F(ScrollListTest, EntriesOnTheirWayOutLeaveTheirPlaceAndAShortListStaysAtTheTop) {
    Drag(-200);
    // Indexing upwards works because destroyed nodes stay among the children until the next frame,
    // though EntryCount already leaves them out.
    for (int i = 0; i < 4; ++i) list->content->children()[static_cast<std::size_t>(i)]->Destroy();
    EXPECT_EQ(list->EntryCount(), 1);
    Frame();
    EXPECT_EQ(Top(0), 0) << "the one left moves up";
    // The remaining 100 of content fits into 300, so the earlier offset of 200 falls back to 0.
    EXPECT_EQ(list->offset(), 0);
    Drag(-50);
    EXPECT_EQ(list->offset(), 0);
}

}  // namespace
}  // namespace quiz
