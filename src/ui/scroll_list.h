#pragma once
// A vertical list that scrolls: its node is the viewport (drawing and hit tests clipped to it), `content`
// holds the entries, one under another from the top, `spacing` apart. Dragging moves the content
// within its bounds while scrolling is on; a list shorter than its viewport stays at the top.
#include "engine/behaviour.h"
#include "engine/widgets.h"

namespace quiz {

class ScrollList : public engine::Behaviour {
  public:
    engine::Node* content = nullptr;
    float spacing = 0;
    bool scrollEnabled = true;

    // Entries still in the list: active ones not on their way out.
    int EntryCount() const;
    // Places the entries and keeps the scroll position within bounds; entries added or removed since
    // are taken into account.
    void Layout();
    float offset() const { return offset_; }
    void SetOffset(float offset);

    void Awake() override;
    void Start() override { Layout(); }
    void Update(float dt) override;

    void BeginDrag(engine::Vec2 p);
    void Drag(engine::Vec2 p);

  private:
    float ContentHeight() const;
    float dragStartOffset_ = 0;
    float dragStartY_ = 0;
    float offset_ = 0;
};

}  // namespace quiz
