#pragma once
// Fades a widget group in or out: answer buttons and ladder rungs as they appear.
#include "engine/node.h"
#include "engine/widgets.h"

namespace quiz {

class FadeCanvasGroup : public engine::Component {
  public:
    // The group faded; the one on this node when unset (added if there is none).
    engine::CanvasGroup* group = nullptr;
    // Sets the opacity to `from` at once, then animates it to `to` over `duration` seconds with the
    // default ease. A fade still running on the group is dropped.
    void Fade(float from, float to, float duration);
};

}  // namespace quiz
