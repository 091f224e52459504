/*
 * Takes a dialog from shown to closed by way of its animator. Show and Close only set a trigger;
 * the animator tweens alpha and scale, and the end of the alpha tween reaches OnShowComplete or
 * OnCloseComplete through the DialogAnimationEvent on the panel. Hide leaves that path out: it
 * stops the tweens and deactivates the node at once, without raising the closed event. Dialogs are
 * listed as live from Awake until destruction, and all share one set of advert hooks.
 */
#include "ui/dialog.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/tween.h"
#include "ui/timer.h"

namespace quiz {
namespace {
std::vector<Dialog*>& Live() {
    static std::vector<Dialog*> live;
    return live;
}
// A value the frame counter does not reach in practice, so the frame test in TakesInput holds back
// no dialog that was shown without an engine.
constexpr std::uint64_t kNotShown = std::numeric_limits<std::uint64_t>::max();
}  // namespace

// --- DialogEvent ---

void DialogEvent::Add(const void* key, Fn fn) {
    // A second handler under the same key is dropped and the first stays; handlers with a null key
    // are always added.
    for (auto& [k, f] : fns_) {
        if (key != nullptr && k == key) return;
    }
    fns_.emplace_back(key, std::move(fn));
}

void DialogEvent::Invoke(Dialog& dialog) {
    // Iterates over a copy, because a handler may add another one and so reallocate the list; the
    // addition is first heard at the next Invoke.
    auto fns = fns_;
    for (auto& [key, fn] : fns) {
        if (fn) fn(dialog);
    }
}

// --- DialogAnimator ---

engine::Node& DialogAnimator::Panel() {
    if (panel != nullptr) return *panel;
    if (auto* dialog = node().Get<Dialog>(); dialog != nullptr && dialog->background != nullptr)
        return *dialog->background;
    return node();
}

engine::CanvasGroup& DialogAnimator::Group() {
    if (auto* group = node().Get<engine::CanvasGroup>()) return *group;
    return node().Add<engine::CanvasGroup>();
}

void DialogAnimator::SetTrigger(std::string_view trigger) {
    namespace Tween = engine::Tween;
    bool show = trigger == "show";
    if (!show && trigger != "hide") return;
    // A repeated trigger is dropped, so a running animation is not restarted. A show while
    // closing, or a hide while opening, gets through and reverses the movement.
    if (show && (state_ == State::Opening || state_ == State::Shown)) return;
    if (!show && (state_ == State::Hidden || state_ == State::Closing)) return;
    auto& group = Group();
    auto& target = Panel();
    // The earlier tweens go first, or two would pull the same alpha and scale in opposite
    // directions.
    Tween::Kill(&group);
    Tween::Kill(&target);
    auto* event = target.Get<DialogAnimationEvent>();
    if (event == nullptr) event = &target.Add<DialogAnimationEvent>();
    if (show) {
        // Only a hidden dialog starts from nothing; one caught closing at alpha 0.4 fades back in
        // from 0.4 without a jump.
        if (state_ == State::Hidden) {
            group.SetAlpha(0);
            target.SetScale(hiddenScale);
        }
        state_ = State::Opening;
        group.interactable = true;
        group.blocksRaycasts = true;
        node().SetActive(true);
        Tween::Scale(target, {1, 1}, duration).SetEase(engine::Ease::OutBack);
        Tween::Alpha(group, group.alpha(), 1, duration).OnComplete([this, event] {
            state_ = State::Shown;
            event->OnDialogShowComplete();
        });
    } else {
        state_ = State::Closing;
        Tween::Scale(target, {hiddenScale, hiddenScale}, duration).SetEase(engine::Ease::InQuad);
        Tween::Alpha(group, group.alpha(), 0, duration)
            .SetEase(engine::Ease::InQuad)
            .OnComplete([this, event] {
                // State and node are settled before the event, so a closed handler that shows this
                // dialog again starts from Hidden and its activation is not undone.
                state_ = State::Hidden;
                node().SetActive(false);
                event->OnDialogCloseComplete();
            });
    }
}

void DialogAnimator::Stop() {
    engine::Tween::Kill(&Group());
    engine::Tween::Kill(&Panel());
    Panel().SetScale(1);
    // Alpha keeps its last value here; the next show starts from Hidden and sets both alpha and
    // scale again.
    state_ = State::Hidden;
}

// --- DialogAnimationEvent ---

void DialogAnimationEvent::OnDialogShowComplete() {
    if (auto* dialog = node().GetInParent<Dialog>()) dialog->OnShowComplete();
}

void DialogAnimationEvent::OnDialogCloseComplete() {
    if (auto* dialog = node().GetInParent<Dialog>()) dialog->OnCloseComplete();
}

// --- Dialog ---

Dialog::~Dialog() {
    std::erase(Live(), this);
}

const std::vector<Dialog*>& Dialog::LiveDialogs() {
    return Live();
}

DialogAdverts& Dialog::Adverts() {
    static DialogAdverts adverts;
    return adverts;
}

void Dialog::Awake() {
    shownFrame_ = kNotShown;
    Live().push_back(this);
    if (animator == nullptr) animator = node().Get<DialogAnimator>();
    if (animator == nullptr) animator = &node().Add<DialogAnimator>();
    // Until the start hook deactivates it, a dialog built active is invisible and lets the pointer through.
    auto* group = node().Get<engine::CanvasGroup>();
    if (group == nullptr) group = &node().Add<engine::CanvasGroup>();
    // A dialog whose animator was already told to show keeps the values of its running animation.
    if (animator->state() == DialogAnimator::State::Hidden) {
        group->SetAlpha(0);
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void Dialog::Start() {
    // A Show that came before this hook has moved the state to Opening, and the dialog must then
    // stay active.
    if (animator->state() == DialogAnimator::State::Hidden) node().SetActive(false);
}

void Dialog::Show() {
    shownFrame_ = engine::Engine::Exists() ? engine::Engine::Get().frame() : kNotShown;
    animator->SetTrigger("show");
    onDialogOpened.Invoke(*this);
    if (enableBannerAd && Adverts().showBanner) Adverts().showBanner();
}

void Dialog::OnShowComplete() {
    isShowing = true;
    if (enableAd && Adverts().requestInterstitial) Adverts().requestInterstitial();
}

void Dialog::Close() {
    animator->SetTrigger("hide");
}

void Dialog::OnCloseComplete() {
    isShowing = false;
    onDialogClosed.Invoke(*this);
    if (enableBannerAd && Adverts().hideBanner) Adverts().hideBanner();
}

void Dialog::Hide() {
    animator->Stop();
    node().SetActive(false);
    isShowing = false;
}

engine::Button* Dialog::FindButton(std::string_view name) const {
    engine::Node* n = node().FindInTree(name);
    return n != nullptr ? n->Get<engine::Button>() : nullptr;
}

engine::Text* Dialog::FindText(std::string_view name) const {
    engine::Node* n = node().FindInTree(name);
    return n != nullptr ? n->GetInChildren<engine::Text>() : nullptr;
}

bool Dialog::BindButton(std::string_view name, std::function<void()> fn) const {
    engine::Button* button = FindButton(name);
    if (button == nullptr) return false;
    button->AddListener(std::move(fn));
    return true;
}

// A dialog takes the back key and presses only while it opens or is open, and not in the frame in which
// it was shown: the input that opened it is not meant for it, and a closing dialog closing again would
// repeat the effects of its close (a reward paid twice).
bool Dialog::TakesInput() const {
    auto state = animator->state();
    if (state != DialogAnimator::State::Opening && state != DialogAnimator::State::Shown) return false;
    if (Adverts().covering && Adverts().covering()) return false;
    return !engine::Engine::Exists() || engine::Engine::Get().frame() != shownFrame_;
}

bool Dialog::PointerOverBackground() const {
    // Without a background every press counts as outside, so closeIfClickOutside then closes on a
    // press anywhere.
    if (background == nullptr) return false;
    auto& engine = engine::Engine::Get();
    auto hits = engine.HitTest(engine.input().pointerPosition());
    return std::find(hits.begin(), hits.end(), background) != hits.end();
}

void Dialog::Update(float /*dt*/) {
    if (!TakesInput()) return;
    auto& input = engine::Engine::Get().input();
    if (enableEscape && input.backKeyDown()) Close();
    // Asked again because the back key may just have started the close, and a press in the same
    // frame must not count as well.
    if (!TakesInput()) return;
    if (input.pointerDown() && isShowing && closeIfClickOutside && !PointerOverBackground()) {
        // The close is left to the timer, and TakesInput is checked once more there, since a
        // button of the dialog may have closed it in the meantime.
        Timer::Schedule(this, 0, [this] {
            if (TakesInput()) Close();
        });
    }
}

}  // namespace quiz
