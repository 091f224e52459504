#pragma once
// The buttons of a closing dialog still take presses for the length of its close animation; a second
// press on "pay" or "replay" in that time must not pay or start twice.
#include "ui/dialog.h"

namespace quiz {

inline bool IsOpen(const Dialog& dialog) {
    if (dialog.animator == nullptr) return false;
    auto state = dialog.animator->state();
    return state == DialogAnimator::State::Opening || state == DialogAnimator::State::Shown;
}

}  // namespace quiz
