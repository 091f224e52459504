#pragma once
// The base of every pop-up. A dialog lives in its screen from the start, hidden (its node inactive), and
// appears and disappears only through its two animations:
//   hidden → Show ("show": onDialogOpened) → opening → end of show (OnShowComplete, isShowing) → shown
//          → Close ("hide") → closing → end of hide (OnCloseComplete, isShowing cleared, onDialogClosed).
// A dialog built with its node active hides itself in its start hook unless it was shown before that.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/widgets.h"
#include "ui/dialog_type.h"

namespace quiz {

class Dialog;

// Callbacks that take the dialog. Several may listen; one added under a key is added only once.
class DialogEvent {
  public:
    using Fn = std::function<void(Dialog&)>;
    void Add(Fn fn) { fns_.emplace_back(nullptr, std::move(fn)); }
    void Add(const void* key, Fn fn);
    void Clear() { fns_.clear(); }
    bool empty() const { return fns_.empty(); }
    // Listeners added or removed while it runs take effect from the next call.
    void Invoke(Dialog& dialog);

  private:
    std::vector<std::pair<const void*, Fn>> fns_;
};

// The animation state machine of a dialog, on the dialog's own node, driven by the triggers "show" and
// "hide". Show: the node becomes active and fades in from transparent while the panel grows to full size;
// hide: the reverse, after which the node is inactive again. Each ends by calling the panel's
// DialogAnimationEvent. "show" while opening or shown, and "hide" while hidden or closing, do nothing; a
// trigger in the middle of the other animation turns it around from where it is.
class DialogAnimator : public engine::Component {
  public:
    enum class State { Hidden, Opening, Shown, Closing };
    double duration = 0.25;
    float hiddenScale = 0.85f;
    // The part that grows and shrinks; the dialog's background when unset, else the node itself.
    engine::Node* panel = nullptr;

    void SetTrigger(std::string_view trigger);
    // Ends any animation at once in the hidden state, without its completion.
    void Stop();
    State state() const { return state_; }

  private:
    engine::Node& Panel();
    engine::CanvasGroup& Group();
    State state_ = State::Hidden;
};

// On a dialog's animated panel: the animations call these when they end.
class DialogAnimationEvent : public engine::Component {
  public:
    void OnDialogShowComplete();
    void OnDialogCloseComplete();
};

// Hooks of the advertising service (none installed: dialogs ask for no adverts).
struct DialogAdverts {
    std::function<void()> requestInterstitial;
    std::function<void()> showBanner;
    std::function<void()> hideBanner;
    // True while a full-screen advert covers the screen: dialogs then take no presses and no back key.
    std::function<bool()> covering;
};

class Dialog : public engine::Behaviour {
  public:
    ~Dialog() override;

    // Taken from the dialog's own node at creation when not set.
    DialogAnimator* animator = nullptr;
    // Runs when the dialog starts to show.
    DialogEvent onDialogOpened;
    // Runs when its close animation has ended.
    DialogEvent onDialogClosed;
    DialogType dialogType = DialogType::RateGame;
    // An interstitial advert is asked for when the show animation ends.
    bool enableAd = true;
    // A banner advert is shown while the dialog is open.
    bool enableBannerAd = false;
    // The back key closes the dialog.
    bool enableEscape = true;
    // A press outside `background` closes the dialog (on the next frame).
    bool closeIfClickOutside = true;
    // The panel: the area that counts as inside. Without one every press is outside.
    engine::Node* background = nullptr;

    // The creation hook.
    void Awake() override;
    // The start hook; subclasses extend it (base first) to wire their buttons.
    void Start() override;
    // Starts the show animation and runs onDialogOpened. Subclasses fill their widgets after the base.
    virtual void Show();
    // The end of the close animation. Subclasses add work that must wait until the dialog is gone.
    virtual void OnCloseComplete();
    // Starts the close animation. Subclasses add effects of any close after the base.
    virtual void Close();

    void OnShowComplete();
    bool IsShowing() const { return isShowing; }
    // Deactivates the dialog at once, without animation and without telling anybody.
    void Hide();

    void Update(float dt) override;

    // Every dialog that lives, in creation order.
    static const std::vector<Dialog*>& LiveDialogs();
    static DialogAdverts& Adverts();

  protected:
    // Widgets of this dialog found by node name (first in tree order); none when missing.
    engine::Button* FindButton(std::string_view name) const;
    engine::Text* FindText(std::string_view name) const;
    // Makes the button of that name call `fn` on click; false when the dialog has no such button.
    bool BindButton(std::string_view name, std::function<void()> fn) const;

    bool isShowing = false;

  private:
    bool PointerOverBackground() const;
    bool TakesInput() const;
    std::uint64_t shownFrame_ = 0;
};

}  // namespace quiz
