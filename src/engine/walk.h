#pragma once
// Walks the active tree in drawing order (a parent before its children, children in order) and gives
// each node where it lands on screen, the clip in force, the opacity and whether it may be hit.
#include <functional>

#include "engine/node.h"

namespace engine {

struct Placement {
    Rect local;            // in the parent's content coordinates
    Transform content;     // this node's content → screen
    Rect screen;           // where the node itself is drawn
    Rect clip;             // screen area its drawing is limited to
    float alpha = 1;       // product of the groups above and at it
    bool raycasts = true;  // no group above blocks hit testing
    bool interactable = true;
    int depth = 0;
};

// Where `node` lands given its parent's placement (`isRoot`: the tree's root, laid out by itself).
// Clipping of the node's children is not applied here: see ClipForChildren.
Placement Place(const Node& node, const Placement& parent, bool isRoot);
// The clip the children of a placed node are drawn with.
Rect ClipForChildren(const Node& node, const Placement& placed);

// `visit` returns false to skip the node's children. Inactive nodes and their subtrees are skipped.
void WalkActive(Node& root, const std::function<bool(Node&, const Placement&)>& visit);

}  // namespace engine
