#pragma once
// A rung of the prize ladder: the images and texts that make up its look, white while the rung is
// still ahead and tinted once it has been passed.
#include <vector>

#include "engine/widgets.h"

namespace quiz {

class QuestionButton : public engine::Component {
  public:
    std::vector<engine::Image*> images;
    std::vector<engine::Text*> texts;

    // Opaque white when enabled, else the passed-rung tint of the play screen.
    void SetEnabled(bool enabled);
};

}  // namespace quiz
