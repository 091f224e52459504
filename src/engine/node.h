#pragma once
// The tree. A node has a name, an active flag, a rectangle laid out against its parent's, a scale about
// its pivot, children and components. Builders create a screen's nodes once; dialogs are nodes from the
// start, shown and hidden.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/types.h"

namespace engine {

class Node;

// What changed since the renderer last took it: the nodes whose looks or place changed (a weak handle
// tells which are gone since), or everything.
struct Damage {
    std::vector<std::pair<const Node*, std::weak_ptr<const void>>> nodes;
    bool everything = true;
};
Damage& PendingDamage();
// `node` (and so its subtree) looks different or stands elsewhere.
void MarkChanged(const Node& node);

class Component : public Object {
  public:
    Node& node() const { return *node_; }

  protected:
    Component() = default;
    // The component's looks changed: its node must be redrawn.
    void Changed() const;
    // Called once the component is attached to its node.
    virtual void OnAttached() {}

  private:
    friend class Node;
    Node* node_ = nullptr;
};

// Maps a node's content coordinates to screen coordinates: screen = offset + scale * content.
struct Transform {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
    Rect Apply(Rect r) const {
        return {offset.x + scale.x * r.x, offset.y + scale.y * r.y, scale.x * r.w, scale.y * r.h};
    }
};

class Node : public Object {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- tree ---
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node& AddChild(std::string name);
    Node& AddChild(std::unique_ptr<Node> child);
    // Moves this node under `parent` (last child), keeping it alive.
    void SetParent(Node& parent);
    std::size_t siblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // Walks child names: Find("Panel/Title").
    Node* Find(std::string_view path) const;
    // The first descendant (tree order) with this name.
    Node* FindInTree(std::string_view name) const;

    // --- activity: a node is active when it and all its ancestors are ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Survives scene loads; only meaningful on a child of the engine's root.
    void SetPersistent(bool persistent) { persistent_ = persistent; }
    bool persistent() const { return persistent_; }

    // Destroyed at the end of the frame with all its children, components and their timed work.
    void Destroy();
    bool destroying() const { return destroying_; }

    // --- layout ---
    // The anchors are points of the parent's rectangle (0..1). With both equal the node has `size`;
    // otherwise it stretches between them and `size` is added to the stretched size. `position` is the
    // offset of the pivot from the anchor reference point.
    Vec2 position() const { return position_; }
    float localX() const { return position_.x; }
    float localY() const { return position_.y; }
    void SetPosition(Vec2 position);
    void SetLocalX(float x) { SetPosition({x, position_.y}); }
    void SetLocalY(float y) { SetPosition({position_.x, y}); }
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchor(Vec2 both) { SetAnchors(both, both); }
    // Fills the parent, inset by `margin` on every side.
    void Stretch(float margin = 0);
    Vec2 scale() const { return scale_; }
    void SetScale(Vec2 scale);
    void SetScale(float uniform) { SetScale({uniform, uniform}); }

    // The rectangle in the parent's content coordinates, given the parent's rectangle.
    Rect LayoutIn(const Rect& parentRect) const;
    // This node's rectangle in its parent's content coordinates.
    Rect LocalRect() const;
    // Content coordinates → screen, including this node's scale about its pivot.
    Transform ContentToScreen() const;
    // Where the node is drawn, in screen (logical) coordinates.
    Rect ScreenRect() const;
    // The width and height of the rectangle as laid out.
    Vec2 RectSize() const;

    // --- components ---
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // This node or its nearest ancestor with a T.
    template <class T>
    T* GetInParent() const {
        for (const Node* n = this; n != nullptr; n = n->parent_) {
            if (auto* t = n->Get<T>()) return t;
        }
        return nullptr;
    }
    // This node or its first descendant (tree order) with a T.
    template <class T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (auto& child : children_) {
            if (auto* t = child->GetInChildren<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Root of the tree this node belongs to.
    Node& TreeRoot();

  private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Node> DetachChild(Node& child);
    void NotifyDestroy();

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool persistent_ = false;
    bool destroying_ = false;
    Vec2 position_{0, 0};
    Vec2 size_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 scale_{1, 1};
};

}  // namespace engine
