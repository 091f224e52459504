/*
 * Turns key names into button presses, focus moves and text on the node tree. Press is the centre:
 * it switches keyboard mode on, lets a focused field take its keys, then tries the focused button,
 * a button bound to the key and at last a focus move. The choices after the field rest on one list
 * of targets that Engine::HitTest finds top-most. The ring and the hints are nodes hung under
 * their targets, and each raw pointer to them is paired with a weak one that tells whether it
 * still holds.
 */
#include "engine/keyboard.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/walk.h"

namespace engine {

// The keypad test wants exactly eight characters with a digit last: "Keypad 7" becomes "keypad 7"
// and then "7", while "keypad +" is only lower-cased. The casts matter because std::tolower and
// std::isdigit are undefined for negative char values.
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
    // Press compares names with ==, so they must be stored normalised.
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

bool Keyboard::OnTop(const Node& node) const {
    auto hits = engine_.HitTest(node.ScreenRect().Center());
    // The front hit may be a child of the node, such as a label, so being under the node counts
    // too. No hit at all means out of reach.
    return !hits.empty() && IsUnder(hits.front(), node);
}

bool Keyboard::Reachable(const Button& button) const {
    return button.IsInteractableNow() && OnTop(button.node());
}

bool Keyboard::Reachable(const TextInput& field) const {
    return field.IsInteractableNow() && OnTop(field.node());
}

std::vector<Component*> Keyboard::ReachableTargets() const {
    std::vector<Component*> targets;
    WalkActive(engine_.root(), [&](Node& node, const Placement&) {
        if (node.name() == kRingNode || node.name() == kHintNode) return false;
        if (auto* button = node.Get<Button>(); button != nullptr && Reachable(*button))
            targets.push_back(button);
        else if (auto* field = node.Get<TextInput>(); field != nullptr && Reachable(*field))
            targets.push_back(field);
        return true;
    });
    return targets;
}

// Walks from the end, so of several buttons bound to "return" the top-most wins.
Button* Keyboard::DefaultButton(const std::vector<Component*>& targets) const {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        auto* button = dynamic_cast<Button*>(*it);
        if (button != nullptr &&
            std::find(button->keys.begin(), button->keys.end(), "return") != button->keys.end())
            return button;
    }
    return nullptr;
}

Component* Keyboard::focus() const {
    // focus_ may point at a component already destroyed; only the weak pointer can tell, so other
    // methods read the focus through here.
    return focus_ != nullptr && !focusAlive_.expired() ? focus_ : nullptr;
}

Button* Keyboard::focused() const {
    return dynamic_cast<Button*>(focus());
}

TextInput* Keyboard::focusedField() const {
    auto* field = dynamic_cast<TextInput*>(focus());
    return field != nullptr && field->IsInteractableNow() ? field : nullptr;
}

void Keyboard::PressButton(Button& button) {
    Vec2 at = button.node().ScreenRect().Center();
    button.OnPointerDown(at);
    button.OnPointerUp(at, true);
}

bool Keyboard::FieldOwns(const std::string& key) const {
    return focusedField() != nullptr && key != "tab" && key != "return";
}

bool Keyboard::Press(const std::string& key) {
    bool wasKeyboard = keyboardMode_;
    keyboardMode_ = true;
    CreateHints();
    UpdateHints();
    if (!wasKeyboard) SetFocus(focus());  // the ring shows again where it was
    if (TextInput* field = focusedField()) {
        // Backspace is the one key that edits here; characters arrive through Type.
        if (key == "backspace") field->EraseLast();
        if (FieldOwns(key)) return true;
    }
    auto targets = ReachableTargets();
    Component* current = focus();
    // The focused target may have been hidden or covered since. The key then goes on as if nothing
    // had the focus, so tab starts again at the default button.
    if (current != nullptr && std::find(targets.begin(), targets.end(), current) == targets.end()) {
        SetFocus(nullptr);
        current = nullptr;
    }
    if (key == "return" && dynamic_cast<TextInput*>(current) != nullptr) {
        // Enter in a field does what the form's default button does, or nothing.
        if (Button* button = DefaultButton(targets)) PressButton(*button);
        return true;
    }
    // The focused button comes before key bindings: space presses it even if another button is
    // bound to space.
    if (auto* button = dynamic_cast<Button*>(current);
        button != nullptr && (key == "return" || key == "space")) {
        PressButton(*button);
        return true;
    }
    // The top-most reachable button bound to the key.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        auto* button = dynamic_cast<Button*>(*it);
        if (button != nullptr &&
            std::find(button->keys.begin(), button->keys.end(), key) != button->keys.end()) {
            PressButton(*button);
            return true;
        }
    }
    // From a focused field only tab gets this far, as FieldOwns keeps the arrows.
    bool forward = key == "tab" || key == "right" || key == "down";
    bool backward = key == "left" || key == "up";
    if ((!forward && !backward) || targets.empty()) return false;
    MoveFocus(forward, targets);
    return true;
}

void Keyboard::MoveFocus(bool forward, const std::vector<Component*>& targets) {
    Component* current = focus();
    if (current == nullptr) {
        // The first move lands on what Enter would press; the rest follow the reading order from there.
        if (Button* button = DefaultButton(targets)) {
            SetFocus(button);
            return;
        }
    }
    // Reading order: rows from the top, each from the left. Targets whose middles lie within half
    // the lower one's height of the row's first share its row.
    struct Place {
        Component* target;
        Rect rect;
    };
    std::vector<Place> places;
    for (Component* target : targets) places.push_back({target, target->node().ScreenRect()});
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.rect.Center().y < b.rect.Center().y; });
    for (std::size_t row = 0; row < places.size();) {
        std::size_t end = row + 1;
        // Compared with the row's first target, not the previous one, so a slanting line of
        // targets can't chain into one row. With heights of 100 and middles at 200, 240 and 260,
        // the first two share a row (40 < 50) and the third starts a new one (60).
        while (end < places.size() && places[end].rect.Center().y - places[row].rect.Center().y <
                                          std::min(places[row].rect.h, places[end].rect.h) / 2)
            ++end;
        std::stable_sort(places.begin() + static_cast<std::ptrdiff_t>(row),
                         places.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Place& a, const Place& b) { return a.rect.x < b.rect.x; });
        row = end;
    }
    std::size_t n = places.size();
    auto at = std::find_if(places.begin(), places.end(), [&](const Place& p) { return p.target == current; });
    // Wraps at both ends: with four targets, forward from 3 gives 4 % 4 = 0 and backward from 0
    // gives (0 + 3) % 4 = 3. Adding n - 1 keeps the unsigned index from going below zero. With no
    // focus, forward starts at the first and backward at the last. Press returns early on empty
    // targets, so n is not zero.
    std::size_t index = at == places.end() ? (forward ? 0 : n - 1)
                        : forward          ? (static_cast<std::size_t>(at - places.begin()) + 1) % n
                                           : (static_cast<std::size_t>(at - places.begin()) + n - 1) % n;
    SetFocus(places[index].target);
}

bool Keyboard::Type(const std::string& text) {
    TextInput* field = focusedField();
    if (field == nullptr) return false;
    field->Insert(text);
    return true;
}

void Keyboard::PointerUsed() {
    if (!keyboardMode_) return;
    keyboardMode_ = false;
    UpdateHints();
    bool onField = dynamic_cast<TextInput*>(focus()) != nullptr;
    // Hidden, not destroyed: focus_ stays, so the next key shows the ring on the same target.
    if (ring_ != nullptr && !ringAlive_.expired() && !onField) ring_->SetActive(false);
}

void Keyboard::PointerPressed(PointerHandler* handler) {
    auto* field = dynamic_cast<TextInput*>(handler);
    if (field != nullptr && field->IsInteractableNow()) {
        if (focus() != field) SetFocus(field);
    } else if (dynamic_cast<TextInput*>(focus()) != nullptr) {
        SetFocus(nullptr);
    }
}

void Keyboard::Focus(TextInput& field) {
    if (focus() != &field) SetFocus(&field);
}

void Keyboard::Refresh() {
    if (keyboardMode_) {
        CreateHints();
        UpdateHints();
    }
}

void Keyboard::Update() {
    // Asks focus() rather than focusedField(), which already hides a field that can't take text.
    if (auto* field = dynamic_cast<TextInput*>(focus()); field != nullptr && !field->IsInteractableNow())
        SetFocus(nullptr);
    if (keyboardMode_) UpdateHints();
}

void Keyboard::SetFocus(Component* target) {
    if (ring_ != nullptr && !ringAlive_.expired()) {
        // Destroy only queues the node, so it is also switched off to vanish at once.
        ring_->Destroy();
        ring_->SetActive(false);
    }
    ring_ = nullptr;
    focus_ = target;
    focusAlive_ = target != nullptr ? target->Weak() : std::weak_ptr<const void>{};
    if (target == nullptr) return;
    Node& ring = AddOverlay(target->node(), std::string(kRingNode));
    // A negative margin makes the ring larger than its target: 200 by 80 gives 220 by 100.
    ring.Stretch(-10);
    constexpr float kWidth = 8;
    // Each strip has no size of its own along its edge, where the anchors stretch it, and is 8
    // thick across. The pivots sit on the edge, so the strips lie inside the ring.
    AddStrip(ring, {0, 0}, {1, 0}, {0, kWidth}, {0.5f, 0});
    AddStrip(ring, {0, 1}, {1, 1}, {0, kWidth}, {0.5f, 1});
    AddStrip(ring, {0, 0}, {0, 1}, {kWidth, 0}, {0, 0.5f});
    AddStrip(ring, {1, 0}, {1, 1}, {kWidth, 0}, {1, 0.5f});
    // A field shows its focus to the mouse too: it is where typing goes.
    ring.SetActive(keyboardMode_ || dynamic_cast<TextInput*>(target) != nullptr);
    ring_ = &ring;
    ringAlive_ = ring.Weak();
}

void Keyboard::UpdateHints() {
    // Must come first: the loop below uses the raw node pointers, which are valid only while their
    // weak partners live.
    std::erase_if(hints_, [](auto& hint) { return hint.first.expired(); });
    for (auto& [alive, node] : hints_) {
        const Button* button = node->parent() != nullptr ? node->parent()->Get<Button>() : nullptr;
        node->SetActive(keyboardMode_ && button != nullptr && Reachable(*button));
    }
}

void Keyboard::CreateHints() {
    // Inactive buttons too: answers and lifelines appear later and must show their hints at once.
    std::vector<Button*> hinted;
    auto collect = [&](auto& self, Node& node) -> void {
        if (node.name() == kRingNode || node.name() == kHintNode) return;
        auto* button = node.Get<Button>();
        // The Find check lets this run on every key press without adding a second hint to a
        // button.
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
        // Both callers run UpdateHints next, which decides whether the new hint shows.
        hints_.emplace_back(hint.Weak(), &hint);
    }
}

}  // namespace engine
