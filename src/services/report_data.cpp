/*
 * Turns a question and the player's choice into a flat record of text fields and writes that
 * record as JSON.
 */
#include "services/report_data.h"

#include <nlohmann/json.hpp>

namespace quiz {

std::string GetAnswer(int answer) {
    switch (answer) {
        case 1:
            return "A";
        case 2:
            return "B";
        case 3:
            return "C";
        default:
            return "D";
    }
}

ReportData ReportData::Make(const Question& q, const std::string& language, int selectedIndex,
                            const std::string& otherAnswer) {
    ReportData r;
    // For language "en", question number 12 and index 345 the result is "en_12_345".
    r.questionID = language + "_" + std::to_string(q.questionNum) + "_" + std::to_string(q.questionIndex);
    r.language = language;
    r.questionNumber = q.questionNum;
    r.questionBody = q.question + "\n" + q.answerOne + "\n" + q.answerTwo + "\n" + q.answerThree + "\n" +
                     q.answerFour + "\n";
    r.ourAnswer = GetAnswer(q.correctAnswer);
    // The choice counts from 0 and answer numbers from 1, so choice 2 becomes answer 3, "C". The
    // typed text is used for choice 4 alone.
    r.yourAnswer = selectedIndex == 4 ? otherAnswer : GetAnswer(selectedIndex + 1);
    return r;
}

std::string ReportData::ToJson() const {
    // An ordered object keeps the declaration order; invalid UTF-8 is replaced rather than thrown on.
    nlohmann::ordered_json j;
    j["questionID"] = questionID;
    j["language"] = language;
    j["questionNumber"] = questionNumber;
    j["questionBody"] = questionBody;
    j["ourAnswer"] = ourAnswer;
    j["yourAnswer"] = yourAnswer;
    // The indent of -1 keeps everything on one line, and the false leaves non-ASCII letters as
    // UTF-8 instead of escaping them.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace quiz
