/*
 * Pages a strip of content by one normalised position_, which ApplyPosition turns into the
 * content's offset. Page changes, whether a caller or a released drag asks for them, end in Turn,
 * which sets index_ and target_ and either jumps or leaves the glide to Update. A drag writes
 * position_ directly while Update measures its speed; on release EndDrag picks the nearest page at
 * once or schedules Flick. A new drag or turn cancels a waiting flick, so the latest gesture
 * decides.
 */
#include "economy/snap_scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/tween.h"
#include "ui/audio.h"

namespace quiz {
namespace {
constexpr double kSlowDragSeconds = 0.15;
constexpr double kFlickDelay = 0.1;
// A page within this part of a step from where the view stands counts as reached by a flick.
constexpr float kFlickReach = 0.2f;
constexpr float kRestEpsilon = 1e-4f;
constexpr float kVelocitySmoothing = 10;

double Now() {
    return engine::Engine::Exists() ? engine::Engine::Get().time() : 0;
}

// On the viewport: hands the drags of the pages to the view.
class SnapScrollDrag final : public engine::PointerHandler {
  public:
    explicit SnapScrollDrag(SnapScrollRect& view) : view_(view) {}
    // Lets the engine pass a press that began on a button inside a page to this handler once it
    // has moved far enough.
    bool WantsDrag() const override { return true; }
    void OnBeginDrag(engine::Vec2 p) override { view_.BeginDrag(p); }
    void OnDrag(engine::Vec2 p, engine::Vec2) override { view_.Drag(p); }
    void OnEndDrag(engine::Vec2 p) override { view_.EndDrag(p); }

  private:
    SnapScrollRect& view_;
};
}  // namespace

void SnapScrollRect::Awake() {
    node().Add<SnapScrollDrag>(*this);
}

void SnapScrollRect::Start() {
    // Layout waits for Start because Awake runs while the component is being added, before a
    // caller can set `content`.
    LayoutPages();
    SetScales(false);
}

int SnapScrollRect::PageCount() const {
    if (pageCount > 0) return pageCount;
    return content != nullptr ? static_cast<int>(content->children().size()) : 0;
}

float SnapScrollRect::PageStep() const {
    engine::Vec2 size = node().RectSize();
    return horizontal ? size.x : size.y;
}

float SnapScrollRect::PagePosition(int page) const {
    int n = PageCount();
    return n <= 1 ? 0.0f : static_cast<float>(page) / static_cast<float>(n - 1);
}

int SnapScrollRect::NearestPage() const {
    int n = PageCount();
    if (n <= 1) return 0;
    return std::clamp(static_cast<int>(std::lround(position_ * static_cast<float>(n - 1))), 0, n - 1);
}

void SnapScrollRect::LayoutPages() {
    if (content == nullptr) return;
    float step = PageStep();
    int n = std::max(PageCount(), 1);
    engine::Vec2 viewport = node().RectSize();
    if (horizontal) {
        content->SetAnchor({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSize({step * static_cast<float>(n), viewport.y});
    } else {
        content->SetAnchor({0.5f, 0});
        content->SetPivot({0.5f, 0});
        content->SetSize({viewport.x, step * static_cast<float>(n)});
    }
    int i = 0;
    for (auto& page : content->children()) {
        // Aims at the middle of the page's slot: with a step of 400 the pages stand at 200, 600
        // and 1000.
        float along = step * (static_cast<float>(i) + 0.5f);
        page->SetAnchor(horizontal ? engine::Vec2{0, 0.5f} : engine::Vec2{0.5f, 0});
        page->SetPosition(horizontal ? engine::Vec2{along, 0} : engine::Vec2{0, along});
        ++i;
    }
    ApplyPosition();
}

void SnapScrollRect::ApplyPosition() {
    if (content == nullptr) return;
    // With 3 pages, a step of 400 and position 0.5 this is -0.5 * 400 * 2 = -400, one whole page.
    float offset = -position_ * PageStep() * static_cast<float>(std::max(PageCount() - 1, 0));
    if (horizontal) {
        content->SetLocalX(offset);
    } else {
        content->SetLocalY(offset);
    }
}

void SnapScrollRect::Update(float dt) {
    if (dragging_ && dt > 0 && content != nullptr) {
        float offset = horizontal ? content->localX() : content->localY();
        float measured = (offset - lastOffset_) / dt;
        // Goes part of the way to the new reading, a sixth at 60 frames a second, so one jerky
        // frame does not decide the flick; the cap at 1 keeps a long frame from overshooting.
        velocity_ += (measured - velocity_) * std::min(1.0f, dt * kVelocitySmoothing);
        lastOffset_ = offset;
    }
    if (gliding_) {
        // With the default values this is 10 * dt, 0.16 for a 16 ms frame; from 0.1 s on the clamp
        // makes the glide arrive in one step.
        float factor = std::clamp(elasticity * speed * dt, 0.0f, 1.0f);
        position_ += (target_ - position_) * factor;
        // The steps shrink with the distance, so the last bit is snapped; otherwise gliding_ would
        // stay set and keep the app drawing.
        if (std::fabs(target_ - position_) < kRestEpsilon) {
            position_ = target_;
            gliding_ = false;
        }
        ApplyPosition();
    }
    SyncFlag();
}

void SnapScrollRect::NextPage() {
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    MoveToPage(index_ + 1);
}

void SnapScrollRect::PreviousPage() {
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    MoveToPage(index_ - 1);
}

void SnapScrollRect::MoveToPage(int page) {
    Turn(page, true);
}

void SnapScrollRect::SetPage(int page) {
    Turn(page, false);
}

void SnapScrollRect::Turn(int page, bool animate) {
    // A flick still waiting would otherwise turn the page again after this turn.
    StopTask(flick_);
    int n = PageCount();
    index_ = std::clamp(page, 0, std::max(n - 1, 0));
    for (std::size_t i = 0; i < indicators.size(); ++i) {
        if (indicators[i] != nullptr) indicators[i]->SetActive(static_cast<int>(i) == index_);
    }
    if (tabCaption != nullptr) tabCaption->SetText(tabPrefix + std::to_string(index_ + 1));
    target_ = PagePosition(index_);
    if (animate) {
        gliding_ = true;
    } else {
        position_ = target_;
        gliding_ = false;
        ApplyPosition();
    }
    SetScales(animate);
    SyncFlag();
    // Last, so that a listener that turns the page again has the final word.
    onPageChanged.Raise(index_);
}

void SnapScrollRect::SetScales(bool animate) {
    if (!scaleItem.enabled || content == nullptr) return;
    int i = 0;
    for (auto& page : content->children()) {
        float s = i++ == index_ ? scaleItem.scaleTo : scaleItem.scaleNormal;
        engine::Tween::Kill(page.get());
        if (animate) {
            engine::Tween::Scale(*page, {s, s}, scaleItem.time);
        } else {
            page->SetScale(s);
        }
    }
}

void SnapScrollRect::BeginDrag(engine::Vec2 p) {
    StopTask(flick_);
    dragging_ = true;
    gliding_ = false;
    dragStartTime_ = Now();
    dragStartPosition_ = position_;
    dragStartPointer_ = p;
    velocity_ = 0;
    lastOffset_ = content == nullptr ? 0 : (horizontal ? content->localX() : content->localY());
    dragOffset_ = lastOffset_;
    SyncFlag();
}

void SnapScrollRect::Drag(engine::Vec2 p) {
    if (!dragging_) return;
    float scrollable = PageStep() * static_cast<float>(std::max(PageCount() - 1, 0));
    if (scrollable <= 0) return;
    engine::Vec2 moved = p - dragStartPointer_;
    float along = horizontal ? moved.x : moved.y;
    // Measured from the start of the drag, so rounding does not build up. With 3 pages and a step
    // of 400, a drag of -200 adds 200 / 800 = 0.25, half a page.
    position_ = std::clamp(dragStartPosition_ - along / scrollable, 0.0f, 1.0f);
    ApplyPosition();
}

void SnapScrollRect::EndDrag(engine::Vec2 p) {
    if (!dragging_) return;
    // Takes in the release point; it must come before dragging_ is cleared, since Drag ignores
    // calls outside a drag.
    Drag(p);
    dragging_ = false;
    SyncFlag();
    if (Now() - dragStartTime_ > kSlowDragSeconds) {
        MoveToPage(NearestPage());
        return;
    }
    float velocity = velocity_;
    if (velocity == 0 && content != nullptr) {
        // Pressed, moved and let go within one frame: no frame measured the speed, the way it went tells.
        velocity = (horizontal ? content->localX() : content->localY()) - dragOffset_;
    }
    // The content moving towards positive coordinates brings the previous page in.
    int direction = velocity > 0 ? -1 : 1;
    flick_ = Schedule(kFlickDelay, [this, direction] { Flick(direction); });
}

void SnapScrollRect::Flick(int direction) {
    // flick_ names the very call that is running, so it is emptied before Turn would try to stop
    // it.
    flick_ = {};
    int n = PageCount();
    float reach = kFlickReach * PagePosition(1);
    // Walks from the current page in the flick's direction to the first page that is close enough
    // or lies ahead. With 3 pages, page 0 current and position 0.15, page 0 is farther than the
    // reach of 0.1 and lies behind, so page 1 at 0.5 is taken.
    for (int i = index_; i >= 0 && i < n; i += direction) {
        float page = PagePosition(i);
        bool beyond = direction > 0 ? page > position_ : page < position_;
        if (std::fabs(page - position_) < reach || beyond) {
            MoveToPage(i);
            return;
        }
    }
    MoveToPage(direction < 0 ? 0 : n - 1);
}

void SnapScrollRect::SyncFlag() {
    // The engine reads this flag to decide whether the idle app must go on to the next frame at
    // once.
    animatesEveryFrame = gliding_ || dragging_;
}

}  // namespace quiz
