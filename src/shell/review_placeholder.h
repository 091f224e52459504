#pragma once
// The review screen until review mode exists: a title, a line, and the way back home by its button or
// the back key.
#include "shell/base_controller.h"

namespace quiz {

class ReviewPlaceholder : public BaseController {
  public:
    void Update(float dt) override;
    void OnBackClick();
};

void BuildReviewPlaceholder(engine::Node& root);

}  // namespace quiz
