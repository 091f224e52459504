/*
 * Holds the state changes and input rules of the widgets. Many setters return early when the value
 * is the same and otherwise store it and call Changed. Text counts its own changes in a version
 * number and takes its translation and measuring from two functions shared by all texts. Button
 * and TextInput share one test for being usable, which looks at the node and the groups above it.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Graphic::SetColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    Changed();
}

// --- Text ---

Text::Text() {
    raycastTarget = false;
}

Text::Text(std::string text, float fontSize, Color color) : text_(std::move(text)), fontSize_(fontSize) {
    raycastTarget = false;
    color_ = color;
}

void Text::Changed() {
    // The version rises before the general notification, so whoever reacts to that already sees
    // the new number.
    ++version_;
    Component::Changed();
}

void Text::SetText(std::string text) {
    // The binding goes even if the text is the same; otherwise a later RefreshPhrase would replace
    // this literal text.
    phrase_.clear();
    if (text_ == text) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetPhrase(std::string phrase) {
    phrase_ = std::move(phrase);
    RefreshPhrase();
}

void Text::RefreshPhrase() {
    // Text set literally has no phrase and stays as it is.
    if (phrase_.empty()) return;
    auto& resolve = PhraseResolver();
    std::string text = resolve ? resolve(phrase_) : phrase_;
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFontSize(float size) {
    if (fontSize_ == size) return;
    fontSize_ = size;
    Changed();
}

void Text::SetFont(FontRole font) {
    if (font_ == font) return;
    font_ = font;
    Changed();
}

void Text::SetAlign(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    Changed();
}

void Text::SetWrap(bool wrap) {
    if (wrap_ == wrap) return;
    wrap_ = wrap;
    Changed();
}

void Text::SetMinFontSize(float size) {
    if (minFontSize_ == size) return;
    minFontSize_ = size;
    Changed();
}

std::function<std::string(std::string_view)>& Text::PhraseResolver() {
    // Created at the first call and shared by every Text. The reference lets a service install its
    // function by assigning to the result.
    static std::function<std::string(std::string_view)> resolver;
    return resolver;
}

Text::Measurer& Text::TextMeasurer() {
    static Measurer measurer;
    return measurer;
}

Vec2 Text::Measure(float wrapWidth) const {
    if (auto& measure = TextMeasurer()) return measure(*this, wrapWidth);
    // Without a font: about half an em per character, lines broken at the wrap width.
    std::size_t glyphs = 0;
    // Counts UTF-8 characters, not bytes: continuation bytes have the form 10xxxxxx and are
    // skipped, so a two-byte letter counts once.
    for (unsigned char c : text_) glyphs += (c & 0xC0) != 0x80 ? 1 : 0;
    float width = static_cast<float>(glyphs) * fontSize_ * 0.5f;
    float lines = 1;
    if (wrap_ && wrapWidth > 0 && width > wrapWidth) {
        // Twenty characters at size 48 are 480 wide; at a wrap width of 200 that makes 3 lines, so
        // the result is 200 by 180.
        lines = std::ceil(width / wrapWidth);
        width = wrapWidth;
    }
    return {width, lines * fontSize_ * 1.25f};
}

// --- Image ---

Image::Image(std::string sprite, Color color) : sprite_(std::move(sprite)) {
    color_ = color;
}

void Image::SetSprite(std::string sprite) {
    // Setting the same sprite again keeps its sliced ends.
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    sliceLeft_ = sliceRight_ = 0;  // the ends were the old picture's
    Changed();
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so 1.5 on a full image counts as no change.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (fillAmount_ == amount) return;
    fillAmount_ = amount;
    Changed();
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    Changed();
}

void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    Changed();
}

void Image::SetSlicedEnds(float left, float right) {
    sliceLeft_ = std::max(0.0f, left);
    sliceRight_ = std::max(0.0f, right);
    Changed();
}

// --- Button ---

void Button::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // Forgets a press in progress, so its release does not click even if the button is turned on
    // again first.
    if (!interactable) pressed_ = false;
    Changed();
}

namespace {
bool InteractableNow(const Component& widget, bool interactable) {
    if (!interactable || !widget.node().activeInHierarchy()) return false;
    // Starts at the widget's own node and goes up to the root; one group with interaction off at
    // any level is enough to refuse.
    for (const Node* n = &widget.node(); n != nullptr; n = n->parent()) {
        if (auto* group = n->Get<CanvasGroup>(); group != nullptr && !group->interactable) return false;
    }
    return true;
}
}  // namespace

bool Button::IsInteractableNow() const {
    return InteractableNow(*this, interactable_);
}

void Button::Click() {
    auto listeners = listeners_;  // a listener may change the list (or destroy the button)
    // Listeners added during the click are not in the copy and first run at the next one. Empty
    // functions are skipped.
    for (auto& fn : listeners) {
        if (fn) fn();
    }
}

void Button::OnPointerDown(Vec2) {
    // A press on a button that cannot be used leaves this false, and the release then does
    // nothing.
    pressed_ = IsInteractableNow();
    Changed();
}

void Button::OnPointerUp(Vec2, bool inside) {
    // The state is saved and cleared before Click, which must stay last: a listener may destroy
    // the button, and no member may be touched after that. Usability is tested again, as it may
    // have changed since the press.
    bool wasPressed = pressed_;
    pressed_ = false;
    Changed();
    if (wasPressed && inside && IsInteractableNow()) Click();
}

void Button::OnPointerCancel() {
    pressed_ = false;
    Changed();
}

// --- CanvasGroup ---

void CanvasGroup::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha_ == alpha) return;
    alpha_ = alpha;
    Changed();
}

// --- TextInput ---

bool TextInput::IsInteractableNow() const {
    return InteractableNow(*this, interactable_);
}

void TextInput::SetText(std::string text) {
    text_ = std::move(text);
    if (textComponent != nullptr) textComponent->SetText(text_);
}

void TextInput::Insert(std::string_view typed) {
    std::string text = text_;
    for (char c : typed) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, which keeps multi-byte UTF-8 characters whole. Filtering goes
        // into a copy, so input of control characters alone changes nothing.
        if (byte >= 0x20 && byte != 0x7F) text.push_back(c);
    }
    if (text != text_) SetText(std::move(text));
}

void TextInput::EraseLast() {
    if (text_.empty()) return;
    // Steps back from the last byte to the character's first: for "a" and a two-byte letter, `end`
    // goes from 2 to 1 and "a" remains.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    SetText(text_.substr(0, end));
}

}  // namespace engine
