#pragma once
// A paging view: its node is the viewport (clipped), `content` holds one child per page, side by side,
// each a viewport wide (or high, when the view is vertical). The player drags the pages along; a slow
// drag rests on the nearest page, a quick flick turns to the next page in its direction. Turning to a
// page glides there; SetPage jumps.
//
// Positions are normalised: with n pages, page i rests at i / (n − 1) (a single page at 0).
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/widgets.h"

namespace quiz {

class SnapScrollRect : public engine::Behaviour {
  public:
    // Scales the current page up and the others back to normal when the page changes.
    struct ScaleItem {
        bool enabled = false;
        float scaleNormal = 1;
        float scaleTo = 1.2f;
        double time = 0.3;
    };

    engine::Node* content = nullptr;
    // 0 takes the number of children of `content`.
    int pageCount = 0;
    bool horizontal = true;
    // The glide closes this fraction of the distance per second × frame time (factor elasticity × speed).
    float elasticity = 0.1f;
    float speed = 100;
    // One object per page; only the current page's is shown.
    std::vector<engine::Node*> indicators;
    // Shows `tabPrefix` followed by the page number from 1, when set.
    engine::Text* tabCaption = nullptr;
    std::string tabPrefix;
    ScaleItem scaleItem;

    // Raised with the page on every turn, also one that stays on the same page.
    engine::Event<int> onPageChanged;
    int index() const { return index_; }
    int PageCount() const;
    float normalizedPosition() const { return position_; }
    bool dragging() const { return dragging_; }
    bool gliding() const { return gliding_; }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // The Default button sound at half volume, then a glide to the next or previous page (clamped).
    void NextPage();
    void PreviousPage();
    // Turns to page clamp(p) and glides there.
    void MoveToPage(int page);
    // Turns to page clamp(p) and stands there at once.
    void SetPage(int page);
    // Places the pages side by side in `content` and the content at the current position.
    void LayoutPages();

    // Called by the viewport's drag handler.
    void BeginDrag(engine::Vec2 p);
    void Drag(engine::Vec2 p);
    void EndDrag(engine::Vec2 p);

  private:
    float PageStep() const;  // viewport extent along the scroll axis
    float PagePosition(int page) const;
    int NearestPage() const;
    void Turn(int page, bool animate);
    void Flick(int direction);
    void ApplyPosition();
    void SetScales(bool animate);
    void SyncFlag();

    int index_ = 0;
    float position_ = 0;
    float target_ = 0;
    bool gliding_ = false;
    bool dragging_ = false;
    double dragStartTime_ = 0;
    float dragStartPosition_ = 0;
    engine::Vec2 dragStartPointer_{};
    // Content speed along the axis in pixels a second, and where the content stood last frame.
    float velocity_ = 0;
    float lastOffset_ = 0;
    float dragOffset_ = 0;
    engine::TaskHandle flick_;
};

}  // namespace quiz
