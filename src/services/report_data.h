#pragma once
// The record a question report sends, and how it is built from the question on screen and the
// player's choice.
#include <string>

#include "questions/question.h"

namespace quiz {

struct ReportData {
    std::string questionID;
    std::string language;
    int questionNumber = 0;
    std::string questionBody;
    std::string ourAnswer;
    std::string yourAnswer;

    // The record for `q` in `language`: `selectedIndex` 0-3 names an answer, 4 the typed `otherAnswer`.
    static ReportData Make(const Question& q, const std::string& language, int selectedIndex,
                           const std::string& otherAnswer);
    // Compact JSON, the fields in declaration order.
    std::string ToJson() const;
};

// The letter of a 1-based answer number: 1 "A", 2 "B", 3 "C", anything else "D".
std::string GetAnswer(int answer);

}  // namespace quiz
