#pragma once
// The question bank's operations: a record by position, the draw order, record counts; and the game's
// number format. Files are the resources "questions/<Language>/Questions_<n>.txt" of the current language.
//
// Draw order: each language and file keeps a stored position ("<Language>_<n>_index"), random on first use,
// then one record further per draw and back to record 0 after the last, so a player meets every question
// of a rung before any repeats, across games and restarts.
//
// A file that is missing, empty or has bad records never stops the game: bad records are skipped (one
// error line per file), counts and positions refer to the good records only. A rung the current
// language has no good record for is drawn from the English file (one error line), with the English
// file's position; only an English file without a good record draws none.
#include <optional>
#include <string>
#include <string_view>

#include "questions/question.h"

namespace quiz {

class Utils {
  public:
    // Record `index` of file `questionNum`, none past the end (or before the start).
    static std::optional<Question> GetQuestion(int questionNum, int index);
    // The next record in draw order, advancing the position; none when the file has no good record.
    static std::optional<Question> GetQuestion(int questionNum);
    // The stored position; when absent, a random one is drawn and stored (nothing is stored for a file
    // without records, whose position is 0).
    static int GetQuestionIndex(int questionNum);
    static void DeleteQuestionIndex(int questionNum);
    // Stores the position after the current one, wrapping to 0.
    static void UpdateQuestionIndex(int questionNum);
    // Record count of a language's file, read afresh each time.
    static int GetTotalQuestion(std::string_view language, int questionNum);
    // Record count of the current language's file, cached.
    static int GetTotalQuestion(int questionNum);

    static std::string QuestionResource(std::string_view language, int questionNum);
    static std::string QuestionIndexKey(std::string_view language, int questionNum);

    // Digits with "," before the last three from 1,000 and before the last six from 1,000,000; nothing
    // else: 1234567890 gives 1234,567,890, and negative numbers keep their plain digits.
    static std::string NumToString(int num);
};

}  // namespace quiz
