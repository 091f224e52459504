#pragma once
// The user-interface components: Text, Image, Button, TextInput, CanvasGroup and Clip.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/node.h"

namespace engine {

// Something drawn. Hit tests see it while `raycastTarget` is set.
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void SetColor(Color color);
    bool raycastTarget = true;

  protected:
    Color color_{};
};

enum class FontRole { Regular, Bold };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Graphic {
  public:
    Text();
    explicit Text(std::string text, float fontSize = 48, Color color = {});

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // Binds the text to a phrase name: it shows the phrase's translation and follows language changes.
    void SetPhrase(std::string phrase);
    const std::string& phrase() const { return phrase_; }
    // Re-reads the bound phrase (after a language change).
    void RefreshPhrase();

    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    FontRole font() const { return font_; }
    void SetFont(FontRole font);
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }
    void SetAlign(HAlign h, VAlign v = VAlign::Middle);
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    // Shrinks the font (down to `minSize`) until the text fits its rectangle; 0 turns it off.
    float minFontSize() const { return minFontSize_; }
    void SetMinFontSize(float size);
    // Changes whenever anything that affects the text's pixels changes (cache key for renderers).
    std::uint64_t version() const { return version_; }

    // Translates phrase names; installed by the localization service. Unset: the name itself.
    static std::function<std::string(std::string_view)>& PhraseResolver();
    // Measures text as drawn (installed by the renderer; a rough estimate otherwise).
    using Measurer = std::function<Vec2(const Text&, float wrapWidth)>;
    static Measurer& TextMeasurer();
    Vec2 Measure(float wrapWidth) const;

  private:
    void Changed();
    std::string text_;
    std::string phrase_;
    float fontSize_ = 48;
    float minFontSize_ = 0;
    FontRole font_ = FontRole::Regular;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Middle;
    bool wrap_ = true;
    std::uint64_t version_ = 0;
};

enum class FillMethod { None, Horizontal, Radial };

class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(std::string sprite, Color color = {});

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite);
    // 0..1 of the image shown: from the left for horizontal fill, clockwise from the top for radial.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    // Keeps the sprite's aspect ratio inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);
    // A panel alike all across its middle (rounded ends, colours that run downwards): its `left` and
    // `right` ends, in the picture's own width units, are drawn as they are and one column between them
    // is stretched over the rest, so that only the ends and that column are kept as pixels. A new
    // sprite is drawn whole until its own ends are set.
    void SetSlicedEnds(float left, float right);
    float sliceLeft() const { return sliceLeft_; }
    float sliceRight() const { return sliceRight_; }

  private:
    std::string sprite_;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::None;
    bool preserveAspect_ = false;
    float sliceLeft_ = 0;
    float sliceRight_ = 0;
};

// Receives the pointer when a press starts on its node or a child without a nearer handler.
class PointerHandler : public Component {
  public:
    virtual void OnPointerDown(Vec2 /*p*/) {}
    // `inside`: the release was over this handler's node.
    virtual void OnPointerUp(Vec2 /*p*/, bool /*inside*/) {}
    // The press was taken over by a drag of an ancestor, or the node went away.
    virtual void OnPointerCancel() {}
    // Handlers that want drags: once the pointer moves past a threshold, the nearest such handler
    // from the pressed node up takes the press over.
    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(Vec2 /*p*/) {}
    virtual void OnDrag(Vec2 /*p*/, Vec2 /*delta*/) {}
    virtual void OnEndDrag(Vec2 /*p*/) {}
};

// Clicks on release inside itself, while interactable and active. `onClick` listeners run in order.
class Button : public PointerHandler {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable, active, and not under a group that blocks interaction.
    bool IsInteractableNow() const;
    bool pressed() const { return pressed_; }
    // Adds a click listener; returns its index.
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Runs the listeners as a click would (scripts and tests go through the pointer instead).
    void Click();

    // Pressed and disabled looks: the button's Image is multiplied by these.
    Color pressedTint = Color::Hex(0xC8C8C8);
    Color disabledTint = Color{0.6f, 0.6f, 0.6f, 0.6f};
    // Keys that press it and the hint shown for them while the keyboard is in use (keyboard.h).
    std::vector<std::string> keys;
    std::string keyHint;

    void OnPointerDown(Vec2 p) override;
    void OnPointerUp(Vec2 p, bool inside) override;
    void OnPointerCancel() override;

  private:
    std::vector<std::function<void()>> listeners_;
    bool interactable_ = true;
    bool pressed_ = false;
};

// A one-line text field. It takes typed text only while it has the keyboard's focus (keyboard.h): a press
// on it gives it the focus, as does Tab; the text shows in `textComponent`.
class TextInput : public PointerHandler {
  public:
    Text* textComponent = nullptr;
    bool interactable() const { return interactable_; }
    // Turned off, it keeps its text but takes no more, and loses the focus.
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, active, and not under a group that blocks interaction.
    bool IsInteractableNow() const;
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // Typed text; line breaks and other control characters are dropped, as the field has one line.
    void Insert(std::string_view typed);
    // Backspace: the last whole character goes.
    void EraseLast();

  private:
    std::string text_;
    bool interactable_ = true;
};

// Opacity of a subtree; it can also turn off interaction and hit testing below it.
class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;

  private:
    float alpha_ = 1;
};

// Clips drawing and hit testing of the node's children to its rectangle.
class Clip : public Component {};

}  // namespace engine
