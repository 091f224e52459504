/*
 * Computes placements from the top down: Place derives a node's from its parent's, the visitor
 * sees it, and ClipForChildren narrows the clip before Visit recurses. Placements are passed on as
 * separate copies, so siblings do not affect each other.
 */
#include "engine/walk.h"

#include "engine/widgets.h"

namespace engine {
Placement Place(const Node& node, const Placement& parent, bool isRoot) {
    // The copy brings in the inherited clip, opacity and hit flags; the code below overwrites or
    // narrows the rest.
    Placement p = parent;
    if (isRoot) {
        p.local = {node.position().x, node.position().y, node.size().x, node.size().y};
        p.content = {};
        p.clip = p.local;
        p.depth = 0;
    } else {
        p.local = node.LayoutIn(parent.local);
        Vec2 pivotPoint{p.local.x + node.pivot().x * p.local.w, p.local.y + node.pivot().y * p.local.h};
        Vec2 s = node.scale();
        p.content.scale = parent.content.scale * s;
        // Keeps the pivot point fixed while scaling: with the parent at scale 1 and offset 0, a
        // pivot at 100 and a scale of 0.5 give offset 50, and 100 * 0.5 + 50 is 100 again.
        p.content.offset = parent.content.offset + parent.content.scale * pivotPoint * Vec2{1 - s.x, 1 - s.y};
        p.depth = parent.depth + 1;
    }
    p.screen = p.content.Apply(p.local);
    if (auto* group = node.Get<CanvasGroup>()) {
        p.alpha *= group->alpha();
        p.raycasts = p.raycasts && group->blocksRaycasts;
        p.interactable = p.interactable && group->interactable;
    }
    return p;
}

Rect ClipForChildren(const Node& node, const Placement& placed) {
    return node.Get<Clip>() != nullptr ? placed.clip.Intersect(placed.screen) : placed.clip;
}

namespace {
void Visit(Node& node, const Placement& parent, bool isRoot,
           const std::function<bool(Node&, const Placement&)>& visit) {
    if (!node.activeSelf()) return;
    Placement p = Place(node, parent, isRoot);
    // The visitor gets the clip for the node itself, before the node's own Clip narrows it.
    if (!visit(node, p)) return;
    Placement forChildren = p;
    forChildren.clip = ClipForChildren(node, p);
    // Children may be added while walking (a visit builds something): walk by index.
    for (std::size_t i = 0; i < node.children().size(); ++i)
        Visit(*node.children()[i], forChildren, false, visit);
}
}  // namespace

void WalkActive(Node& root, const std::function<bool(Node&, const Placement&)>& visit) {
    Placement top;
    if (Node* parent = root.parent()) {
        // A subtree: start from where its parent lies (groups above it are not taken into account).
        top.local = parent->LocalRect();
        top.content = parent->ContentToScreen();
        // A rectangle this large stands for no clip. Depth starts at 0 here, so the subtree's own
        // root is visited with depth 1.
        top.clip = {-1e9f, -1e9f, 2e9f, 2e9f};
    }
    Visit(root, top, root.parent() == nullptr, visit);
}

}  // namespace engine
