#pragma once
#include <string>

namespace quiz {

// One record of a question file. (questionNum, questionIndex) names a question within one language.
struct Question {
    std::string question;
    // In file order, as shown on the answer buttons 0–3.
    std::string answerOne;
    std::string answerTwo;
    std::string answerThree;
    std::string answerFour;
    int correctAnswer = 0;  // 1-based: answer button i is right when i + 1 == correctAnswer
    int questionNum = 0;    // the file, 1–15; the rung in the main game
    int questionIndex = 0;  // 0-based record number within the file

    const std::string& Answer(int buttonIndex) const;
};

}  // namespace quiz
