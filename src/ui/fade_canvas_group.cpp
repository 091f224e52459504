/*
 * Restarts the opacity animation of a canvas group, finding or adding the group on first use and
 * remembering it for later fades.
 */
#include "ui/fade_canvas_group.h"

#include "engine/tween.h"

namespace quiz {

void FadeCanvasGroup::Fade(float from, float to, float duration) {
    if (group == nullptr) group = node().Get<engine::CanvasGroup>();
    if (group == nullptr) group = &node().Add<engine::CanvasGroup>();
    engine::Tween::Kill(group);
    group->SetAlpha(from);
    engine::Tween::Alpha(*group, from, to, duration);
}

}  // namespace quiz
