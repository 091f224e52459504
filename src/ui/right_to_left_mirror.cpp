/*
 * Flips the subtree below its node whenever the language's direction no longer matches mirrored_.
 * The flip is its own inverse, so one walk both mirrors and restores, and the comparison in Apply
 * keeps a repeated call from undoing the layout.
 */
#include "ui/right_to_left_mirror.h"

#include "engine/widgets.h"
#include "ui/phrases.h"

namespace quiz {
namespace {
void Mirror(engine::Node& node) {
    for (auto& child : node.children()) {
        engine::Node& n = *child;
        engine::Vec2 min = n.anchorMin(), max = n.anchorMax();
        // The ends swap as they flip: anchors from 0.1 to 0.4 become 0.6 to 0.9, so min stays
        // below max.
        n.SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
        n.SetPivot({1 - n.pivot().x, n.pivot().y});
        n.SetPosition({-n.position().x, n.position().y});
        for (auto& component : n.components()) {
            auto* text = dynamic_cast<engine::Text*>(component.get());
            if (text == nullptr || text->hAlign() == engine::HAlign::Center) continue;
            text->SetAlign(
                text->hAlign() == engine::HAlign::Left ? engine::HAlign::Right : engine::HAlign::Left,
                text->vAlign());
        }
        Mirror(n);
    }
}
}  // namespace

void RightToLeftMirror::Awake() {
    languageChanged_ = LanguageChanged().Connect([this] { Apply(); });
}

void RightToLeftMirror::Apply() {
    if (IsRightToLeft() == mirrored_) return;
    mirrored_ = !mirrored_;
    Mirror(node());
}

}  // namespace quiz
