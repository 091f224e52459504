/*
 * Stacks the entries of content downwards and scrolls by moving content up inside the viewport.
 * Layout runs on each update, so entries that appear, vanish or change height are picked up, and
 * it ends in SetOffset, which clamps the scroll to the new height.
 */
#include "ui/scroll_list.h"

#include <algorithm>

namespace quiz {
namespace {

class ScrollListDrag final : public engine::PointerHandler {
  public:
    explicit ScrollListDrag(ScrollList& list) : list_(list) {}
    bool WantsDrag() const override { return list_.scrollEnabled; }
    void OnBeginDrag(engine::Vec2 p) override { list_.BeginDrag(p); }
    void OnDrag(engine::Vec2 p, engine::Vec2) override { list_.Drag(p); }

  private:
    ScrollList& list_;
};

bool InList(const engine::Node& entry) {
    return entry.activeSelf() && !entry.destroying();
}

}  // namespace

void ScrollList::Awake() {
    node().Add<engine::Clip>();
    node().Add<ScrollListDrag>(*this);
}

// Entries come and go between frames (a rebuild destroys the old ones at the end of the frame).
void ScrollList::Update(float /*dt*/) {
    Layout();
}

int ScrollList::EntryCount() const {
    if (content == nullptr) return 0;
    return static_cast<int>(std::count_if(content->children().begin(), content->children().end(),
                                          [](const auto& child) { return InList(*child); }));
}

// Callers check content for null first. Three entries 100 high with spacing 10 give 300 + 2 * 10 =
// 320; the max keeps an empty list at 0.
float ScrollList::ContentHeight() const {
    float height = 0;
    int n = 0;
    for (const auto& child : content->children()) {
        if (!InList(*child)) continue;
        height += child->size().y;
        ++n;
    }
    return height + spacing * static_cast<float>(std::max(n - 1, 0));
}

void ScrollList::Layout() {
    if (content == nullptr) return;
    engine::Vec2 viewport = node().RectSize();
    float height = ContentHeight();
    content->SetAnchor({0.5f, 0});
    content->SetPivot({0.5f, 0});
    content->SetSize({viewport.x, height});
    float y = 0;
    for (const auto& child : content->children()) {
        if (!InList(*child)) continue;
        child->SetAnchor({0.5f, 0});
        child->SetPivot({0.5f, 0});
        child->SetPosition({0, y});
        y += child->size().y + spacing;
    }
    SetOffset(offset_);
}

void ScrollList::SetOffset(float offset) {
    if (content == nullptr) return;
    // Content 1000 high in a viewport of 600 allows offsets from 0 to 400; shorter content allows
    // only 0.
    float room = std::max(ContentHeight() - node().RectSize().y, 0.0f);
    offset_ = std::clamp(offset, 0.0f, room);
    content->SetPosition({0, -offset_});
}

void ScrollList::BeginDrag(engine::Vec2 p) {
    dragStartOffset_ = offset_;
    dragStartY_ = p.y;
}

void ScrollList::Drag(engine::Vec2 p) {
    // Scrolling may be switched off in mid-drag, after WantsDrag let it begin.
    if (!scrollEnabled) return;
    // Measured from the start of the drag: from offset 50 and y 300, a pointer at y 260 gives 50 -
    // (260 - 300) = 90.
    SetOffset(dragStartOffset_ - (p.y - dragStartY_));
}

}  // namespace quiz
