/*
 * Keeps the node tree: ownership, sibling order, lookups, destruction, and layout from anchors to
 * screen. A node owns its children through unique pointers and knows its parent by a raw one,
 * which AddChild and DetachChild keep in step. Changes go through MarkChanged, which raises the
 * revision and lists the node as damaged, until Touch replaces the list with a mark on everything.
 * Rectangles are not stored but worked out from the root down on each call.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/engine.h"

namespace engine {
namespace {
std::uint64_t gRevision = 1;

Damage gDamage;
// Past this many changed nodes in one frame a full redraw is cheaper than tracking them.
constexpr std::size_t kMaxDamagedNodes = 256;
}  // namespace

void Touch() {
    ++gRevision;
    gDamage.everything = true;
    gDamage.nodes.clear();
}

std::uint64_t Revision() {
    return gRevision;
}
Damage& PendingDamage() {
    return gDamage;
}

void MarkChanged(const Node& node) {
    ++gRevision;
    if (gDamage.everything) return;
    // Entries count changes, not distinct nodes: ten changes of one node take ten places.
    if (gDamage.nodes.size() >= kMaxDamagedNodes) {
        Touch();
        return;
    }
    gDamage.nodes.emplace_back(&node, node.Weak());
}

void Component::Changed() const {
    if (node_ != nullptr) {
        MarkChanged(*node_);
    } else {
        Touch();
    }
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children go first, then this node's components (behaviours stop their timed work as they go).
    children_.clear();
    components_.clear();
    MarkChanged(*this);
}

Node& Node::AddChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    MarkChanged(*children_.back());
    return *children_.back();
}

// Hands ownership to the caller: dropping the result destroys the whole subtree. Only direct
// children are found; for others it returns null.
std::unique_ptr<Node> Node::DetachChild(Node& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    MarkChanged(*owned);
    return owned;
}

void Node::SetParent(Node& parent) {
    if (parent_ == nullptr || &parent == this) return;
    for (Node* n = &parent; n != nullptr; n = n->parent_) {
        if (n == this) return;  // would make a cycle
    }
    // Moves to the end of the new parent's children, even when that is the current parent.
    auto owned = parent_->DetachChild(*this);
    parent.AddChild(std::move(owned));
}

std::size_t Node::siblingIndex() const {
    if (parent_ == nullptr) return 0;
    auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    std::size_t from = siblingIndex();
    auto owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts places after the removal: in A B C, moving A to 1 gives B A C, and 3 is cut
    // to 2, giving B C A.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    MarkChanged(*this);
}

void Node::SetAsLastSibling() {
    if (parent_ != nullptr) SetSiblingIndex(parent_->children_.size());
}

// Follows a path such as "a/b" one child name per step; an empty path gives this node. It takes
// the first child that matches and never turns back, so a "b" under a second "a" is not found.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node != nullptr) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Node* next = nullptr;
        for (auto& child : node->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        node = next;
    }
    return const_cast<Node*>(node);
}

// Depth first, so a match deep under the first child is found before the second child itself. This
// node's own name is not tested.
Node* Node::FindInTree(std::string_view name) const {
    for (auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (auto* found = child->FindInTree(name)) return found;
    }
    return nullptr;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->active_) return false;
    }
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    MarkChanged(*this);
}

void Node::Destroy() {
    if (destroying_ || !Engine::Exists()) return;
    // The node stays in the tree until the engine works off its queue; the flag keeps it from
    // being queued twice.
    destroying_ = true;
    Engine::Get().QueueDestroy(this);
}

void Node::NotifyDestroy() {
    destroying_ = true;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyDestroy();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get())) {
            if (!behaviour->destroyed_) {
                // Set before the callbacks, so OnDestroy runs once even if this is entered again.
                behaviour->destroyed_ = true;
                behaviour->StopAllTasks();
                behaviour->OnDestroy();
            }
        }
    }
}

Node& Node::TreeRoot() {
    Node* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return *n;
}

void Node::Attach(std::unique_ptr<Component> component) {
    component->node_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    raw->OnAttached();
    MarkChanged(*this);
}

// --- layout ---

void Node::SetPosition(Vec2 position) {
    if (position_ == position) return;
    position_ = position;
    MarkChanged(*this);
}

void Node::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    MarkChanged(*this);
}

void Node::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    MarkChanged(*this);
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    MarkChanged(*this);
}

void Node::Stretch(float margin) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    size_ = {-2 * margin, -2 * margin};
    position_ = {0, 0};
    MarkChanged(*this);
}

void Node::SetScale(Vec2 scale) {
    if (scale_ == scale) return;
    scale_ = scale;
    MarkChanged(*this);
}

// The anchors mark a span in the parent, and size_ is added to that span. In a parent at 0 and 400
// wide, with both anchors and the pivot at 0.5, size 100 and position 10, the span is 0 at 200,
// the pivot lands on 210 and the left edge on 210 - 50 = 160.
Rect Node::LayoutIn(const Rect& p) const {
    Vec2 lo{p.x + anchorMin_.x * p.w, p.y + anchorMin_.y * p.h};
    Vec2 hi{p.x + anchorMax_.x * p.w, p.y + anchorMax_.y * p.h};
    Vec2 span = hi - lo;
    Vec2 sz = span + size_;
    Vec2 pivotPos = lo + span * pivot_ + position_;
    return {pivotPos.x - pivot_.x * sz.x, pivotPos.y - pivot_.y * sz.y, sz.x, sz.y};
}

namespace {
// The rectangle of `n` in its parent's content coordinates and its content → screen transform.
void Resolve(const Node& n, Rect& rect, Transform& t) {
    // The root's position is taken as its top left corner, and its anchors, pivot and scale are
    // left out.
    if (n.parent() == nullptr) {
        rect = {n.position().x, n.position().y, n.size().x, n.size().y};
        t = {};
        return;
    }
    Rect parentRect;
    Transform parentT;
    Resolve(*n.parent(), parentRect, parentT);
    rect = n.LayoutIn(parentRect);
    Vec2 pivotPoint{rect.x + n.pivot().x * rect.w, rect.y + n.pivot().y * rect.h};
    Vec2 s = n.scale();
    t.scale = parentT.scale * s;
    // Scales about the pivot: the offset keeps that point still. With an unscaled parent at offset
    // 0, a pivot at 100 and scale 2, the offset is 100 * (1 - 2) = -100, so 100 maps to 200 - 100
    // = 100 and 150 to 200.
    t.offset = parentT.offset + parentT.scale * pivotPoint * Vec2{1 - s.x, 1 - s.y};
}
}  // namespace

Rect Node::LocalRect() const {
    Rect rect;
    Transform t;
    Resolve(*this, rect, t);
    return rect;
}

Transform Node::ContentToScreen() const {
    Rect rect;
    Transform t;
    Resolve(*this, rect, t);
    return t;
}

Rect Node::ScreenRect() const {
    Rect rect;
    Transform t;
    Resolve(*this, rect, t);
    return t.Apply(rect);
}

// Size before any scaling; ScreenRect has the scaled one.
Vec2 Node::RectSize() const {
    Rect r = LocalRect();
    return {r.w, r.h};
}

}  // namespace engine
