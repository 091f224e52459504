#pragma once
// The review screen's layout: the header with the way back, the list area ("listQuestionObj": the count,
// the scrolling rows "reviewRow0" … each with its "deleteButton", "loadMoreButton" after them, and the
// replay's "playButton"), the empty panel ("emptyObj"), and the replay area "reviewPlay" with one card at a
// time ("reviewAnswerButtons0" … "reviewAnswerButtons3") and its "nextButton" and "exitButton".
#include "engine/node.h"
#include "review/review_controller.h"

namespace quiz {

struct ReviewScreen {
    engine::Node& screen;
    ReviewController& controller;
};

ReviewScreen BuildReviewScreen(engine::Node& root);

}  // namespace quiz
