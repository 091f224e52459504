/*
 * Maps an answer button to its text by reference; any index outside 0–2 yields the fourth answer.
 */
#include "questions/question.h"

namespace quiz {

const std::string& Question::Answer(int buttonIndex) const {
    switch (buttonIndex) {
        case 0:
            return answerOne;
        case 1:
            return answerTwo;
        case 2:
            return answerThree;
        default:
            return answerFour;
    }
}

}  // namespace quiz
