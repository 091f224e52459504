/*
 * Turns the raw text of a question file into good records and faults in two passes. The first
 * gathers the non-blank trimmed lines with their line numbers in the file, the second walks them
 * in groups of six. Gathered lines are views into the caller's text; only those of good records
 * are copied out.
 */
#include "questions/question_file.h"

#include <charconv>

#include "platform/trim.h"

namespace quiz {
namespace {
struct Line {
    std::string_view text;
    int number;
};

bool IsAnswerNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "3." fails although a 3 can be read from it.
    return error == std::errc{} && end == text.data() + text.size() && value >= 1 && value <= 4;
}
}  // namespace

QuestionFile QuestionFile::Parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Line> lines;
    int number = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        if (auto line = platform::Trim(text.substr(start, end - start)); !line.empty())
            lines.push_back({line, number});
        start = end + 1;
    }
    QuestionFile file;
    // Grouping goes purely by count: 13 lines make groups 0 and 1 whole and leave group 2 as a
    // fault with "1 of 6 lines".
    for (std::size_t first = 0; first < lines.size(); first += 6) {
        int record = static_cast<int>(first / 6);
        int at = lines[first].number;
        std::size_t have = std::min<std::size_t>(6, lines.size() - first);
        if (have < 6) {
            file.faults.push_back({at, record, "incomplete record: " + std::to_string(have) + " of 6 lines"});
            continue;
        }
        const Line& answer = lines[first + 5];
        if (!IsAnswerNumber(answer.text)) {
            file.faults.push_back({at, record,
                                   "line " + std::to_string(answer.number) +
                                       " should be the right answer's number 1-4, not \"" +
                                       std::string(answer.text.substr(0, 40)) +
                                       (answer.text.size() > 40 ? "...\"" : "\"")});
            continue;
        }
        for (std::size_t i = 0; i < 6; ++i) {
            file.lines.emplace_back(lines[first + i].text);
            file.lineNumbers.push_back(lines[first + i].number);
        }
    }
    return file;
}

}  // namespace quiz
