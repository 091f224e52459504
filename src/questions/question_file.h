#pragma once
// The text of a question file: records of six non-empty lines (question, four answers, the number 1–4 of
// the right one). Lines are trimmed; blank lines anywhere count for nothing. Records that are cut short
// at the end or whose sixth line is not 1–4 are set aside, so the game and the linter see the same good
// records and number them the same way.
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

struct QuestionFileFault {
    int line = 0;    // 1-based line of the file where the bad record starts
    int record = 0;  // 0-based position of the bad record among all six-line groups
    std::string message;
};

struct QuestionFile {
    // The good records' trimmed lines, six per record.
    std::vector<std::string> lines;
    // 1-based file line of each of those lines.
    std::vector<int> lineNumbers;
    std::vector<QuestionFileFault> faults;

    int RecordCount() const { return static_cast<int>(lines.size() / 6); }
    static QuestionFile Parse(std::string_view text);
};

}  // namespace quiz
