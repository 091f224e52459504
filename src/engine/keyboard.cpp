#include "engine/keyboard.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/walk.h"

namespace engine {

std::string NormalizeKey(std::string_view name) {
    std::string key;
    for (char c : name) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (key == "enter" || key == "keypad enter") return "return";
    if (key.starts_with("keypad ") && key.size() == 8 && std::isdigit(static_cast<unsigned char>(key[7])))
        return key.substr(7);
    return key;
}

bool Input::KeyDown(std::string_view name) const {
    std::string wanted = NormalizeKey(name);
    return std::find(keys_.begin(), keys_.end(), wanted) != keys_.end();
}

void BindKeys(Button& button, std::vector<std::string> keys, std::string hint) {
    for (auto& key : keys) key = NormalizeKey(key);
    button.keys = std::move(keys);
    button.keyHint = std::move(hint);
}

namespace {
const Color kGold = Color::Hex(0xF5C542);

bool IsUnder(const Node* node, const Node& ancestor) {
    for (const Node* n = node; n != nullptr; n = n->parent()) {
        if (n == &ancestor) return true;
    }
    return false;
}

Node& AddOverlay(Node& parent, std::string name) {
    Node& node = parent.AddChild(std::move(name));
    node.SetAsLastSibling();
    return node;
}

// A strip of the ring: plain gold, never in the way of a press.
void AddStrip(Node& ring, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 pivot) {
    Node& strip = ring.AddChild("edge");
    strip.SetAnchors(anchorMin, anchorMax);
    strip.SetPivot(pivot);
    strip.SetSize(size);
    auto& image = strip.Add<Image>(std::string(), kGold);
    image.raycastTarget = false;
}
}  // namespace

bool Keyboard::Reachable(const Button& button) const {
    if (!button.IsInteractableNow()) return false;
    auto hits = engine_.HitTest(button.node().ScreenRect().Center());
    return !hits.empty() && IsUnder(hits.front(), button.node());
}

std::vector<Button*> Keyboard::ReachableButtons() const {
    std::vector<Button*> buttons;
    WalkActive(engine_.root(), [&](Node& node, const Placement&) {
        if (node.name() == kRingNode || node.name() == kHintNode) return false;
        if (auto* button = node.Get<Button>(); button != nullptr && Reachable(*button))
            buttons.push_back(button);
        return true;
    });
    return buttons;
}

Button* Keyboard::focused() const {
    return focused_ != nullptr && !focusAlive_.expired() ? focused_ : nullptr;
}

void Keyboard::PressButton(Button& button) {
    Vec2 at = button.node().ScreenRect().Center();
    button.OnPointerDown(at);
    button.OnPointerUp(at, true);
}

bool Keyboard::Press(const std::string& key) {
    bool wasKeyboard = keyboardMode_;
    keyboardMode_ = true;
    ShowHints(true);
    if (!wasKeyboard) SetFocus(focused());  // the ring shows again where it was
    auto buttons = ReachableButtons();
    Button* current = focused();
    if (current != nullptr && std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
        SetFocus(nullptr);
        current = nullptr;
    }
    if ((key == "return" || key == "space") && current != nullptr) {
        PressButton(*current);
        return true;
    }
    // The top-most reachable button bound to the key.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (std::find((*it)->keys.begin(), (*it)->keys.end(), key) != (*it)->keys.end()) {
            PressButton(**it);
            return true;
        }
    }
    bool forward = key == "tab" || key == "right" || key == "down";
    bool backward = key == "left" || key == "up";
    if ((!forward && !backward) || buttons.empty()) return false;
    auto at = std::find(buttons.begin(), buttons.end(), current);
    std::size_t n = buttons.size();
    std::size_t index = at == buttons.end() ? (forward ? 0 : n - 1)
                        : forward           ? (static_cast<std::size_t>(at - buttons.begin()) + 1) % n
                                            : (static_cast<std::size_t>(at - buttons.begin()) + n - 1) % n;
    SetFocus(buttons[index]);
    return true;
}

void Keyboard::PointerUsed() {
    if (!keyboardMode_) return;
    keyboardMode_ = false;
    ShowHints(false);
    if (ring_ != nullptr && !ringAlive_.expired()) ring_->SetActive(false);
}

void Keyboard::Refresh() {
    if (keyboardMode_) ShowHints(true);
}

void Keyboard::SetFocus(Button* button) {
    if (ring_ != nullptr && !ringAlive_.expired()) {
        ring_->Destroy();
        ring_->SetActive(false);
    }
    ring_ = nullptr;
    focused_ = button;
    focusAlive_ = button != nullptr ? button->Weak() : std::weak_ptr<const void>{};
    if (button == nullptr) return;
    Node& ring = AddOverlay(button->node(), std::string(kRingNode));
    ring.Stretch(-10);
    constexpr float kWidth = 8;
    AddStrip(ring, {0, 0}, {1, 0}, {0, kWidth}, {0.5f, 0});
    AddStrip(ring, {0, 1}, {1, 1}, {0, kWidth}, {0.5f, 1});
    AddStrip(ring, {0, 0}, {0, 1}, {kWidth, 0}, {0, 0.5f});
    AddStrip(ring, {1, 0}, {1, 1}, {kWidth, 0}, {1, 0.5f});
    ring_ = &ring;
    ringAlive_ = ring.Weak();
}

void Keyboard::ShowHints(bool show) {
    std::erase_if(hints_, [](auto& hint) { return hint.first.expired(); });
    for (auto& [alive, node] : hints_) node->SetActive(show);
    if (!show) return;
    // Inactive buttons too: answers and lifelines appear later and must show their hints at once.
    std::vector<Button*> hinted;
    auto collect = [&](auto& self, Node& node) -> void {
        if (node.name() == kRingNode || node.name() == kHintNode) return;
        auto* button = node.Get<Button>();
        if (button != nullptr && !button->keyHint.empty() && node.Find(kHintNode) == nullptr)
            hinted.push_back(button);
        for (std::size_t i = 0; i < node.children().size(); ++i) self(self, *node.children()[i]);
    };
    collect(collect, engine_.root());
    // Added after the walk: the walk must not see the tree change under it.
    for (Button* button : hinted) {
        Node& node = button->node();
        Node& hint = AddOverlay(node, std::string(kHintNode));
        hint.SetAnchor({0, 0});
        hint.SetPivot({0.5f, 0.5f});
        hint.SetPosition({12, 12});
        hint.SetSize({button->keyHint.size() > 1 ? 84.0f : 64.0f, 64});
        auto& background = hint.Add<Image>(std::string(), Color{0.04f, 0.06f, 0.19f, 0.9f});
        background.raycastTarget = false;
        Node& label = hint.AddChild("keyHintText");
        label.Stretch();
        auto& text = label.Add<Text>(button->keyHint, 40, kGold);
        text.SetFont(FontRole::Bold);
        text.SetWrap(false);
        text.raycastTarget = false;
        hints_.emplace_back(hint.Weak(), &hint);
    }
}

}  // namespace engine
