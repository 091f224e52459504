#include "questions/utils.h"

#include <charconv>
#include <cstdint>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "questions/game_state.h"
#include "questions/question_file.h"
#include "records/prefs.h"

namespace quiz {
namespace {

// The language every rung has questions in; a language without good records for a rung draws it from
// here until its own file is there.
constexpr std::string_view kFallbackLanguage = "English";

struct ReadResult {
    QuestionFile file;
    bool present = false;
};

ReadResult ReadFile(std::string_view language, int questionNum) {
    auto text = platform::ReadResource(Utils::QuestionResource(language, questionNum));
    return {QuestionFile::Parse(text ? *text : std::string()), text.has_value()};
}

// One error line per file and cache lifetime: what is wrong with it, and what the game does instead.
void Report(std::string_view language, int questionNum, const ReadResult& read, bool fallsBack) {
    std::string name = Utils::QuestionResource(language, questionNum);
    const QuestionFile& file = read.file;
    if (GameState::reportedFiles.contains(name)) return;
    if (read.present && file.faults.empty() && file.RecordCount() > 0) return;
    GameState::reportedFiles.insert(name);
    std::string line = name + ": ";
    if (!read.present) {
        line += "missing";
    } else if (file.faults.empty()) {
        line += "no records";
    }
    for (std::size_t i = 0; i < file.faults.size(); ++i) {
        const auto& fault = file.faults[i];
        line += (i > 0 ? "; " : "skipped ") + std::string("record ") + std::to_string(fault.record + 1) +
                " at line " + std::to_string(fault.line) + " (" + fault.message + ")";
    }
    if (file.RecordCount() == 0) {
        line += fallsBack ? "; rung " + std::to_string(questionNum) + " drawn from English"
                          : "; no questions for this rung";
    }
    platform::LogError(line);
}

// The cached records of file `questionNum`, loaded for the current language, or for English when the
// current language has no good record there.
const std::vector<std::string>& Lines(int questionNum) {
    auto it = GameState::allQuestions.find(questionNum);
    if (it != GameState::allQuestions.end()) return it->second;
    std::string language = Prefs::GetLanguage();
    ReadResult read = ReadFile(language, questionNum);
    bool fallsBack = read.file.RecordCount() == 0 && language != kFallbackLanguage;
    Report(language, questionNum, read, fallsBack);
    if (fallsBack) {
        language = std::string(kFallbackLanguage);
        read = ReadFile(language, questionNum);
        Report(language, questionNum, read, false);
    }
    GameState::sourceLanguage[questionNum] = language;
    return GameState::allQuestions.emplace(questionNum, std::move(read.file.lines)).first->second;
}

// Positions belong to the file the records come from.
std::string CurrentIndexKey(int questionNum) {
    Lines(questionNum);
    return Utils::QuestionIndexKey(GameState::sourceLanguage[questionNum], questionNum);
}

}  // namespace

std::string Utils::QuestionResource(std::string_view language, int questionNum) {
    return "questions/" + std::string(language) + "/Questions_" + std::to_string(questionNum) + ".txt";
}

std::string Utils::QuestionIndexKey(std::string_view language, int questionNum) {
    return std::string(language) + "_" + std::to_string(questionNum) + "_index";
}

std::optional<Question> Utils::GetQuestion(int questionNum, int index) {
    const auto& lines = Lines(questionNum);
    if (index < 0 || std::int64_t{index} * 6 >= static_cast<std::int64_t>(lines.size())) return std::nullopt;
    auto at = static_cast<std::size_t>(index) * 6;
    Question q;
    q.question = lines[at];
    q.answerOne = lines[at + 1];
    q.answerTwo = lines[at + 2];
    q.answerThree = lines[at + 3];
    q.answerFour = lines[at + 4];
    // Only records whose sixth line parses as 1-4 are kept.
    const std::string& number = lines[at + 5];
    std::from_chars(number.data(), number.data() + number.size(), q.correctAnswer);
    q.questionNum = questionNum;
    q.questionIndex = index;
    return q;
}

std::optional<Question> Utils::GetQuestion(int questionNum) {
    int index = GetQuestionIndex(questionNum);
    auto question = GetQuestion(questionNum, index);
    if (!question) {
        // The stored position lies past the end (the file got shorter): start again somewhere random.
        DeleteQuestionIndex(questionNum);
        question = GetQuestion(questionNum, GetQuestionIndex(questionNum));
    }
    if (!question) return std::nullopt;
    UpdateQuestionIndex(questionNum);
    return question;
}

int Utils::GetQuestionIndex(int questionNum) {
    std::string key = CurrentIndexKey(questionNum);
    auto& store = platform::PrefsStore();
    // A value of another type reads as -1, which no draw accepts, so it is replaced like a stale one.
    if (store.HasKey(key)) return store.GetInt(key, -1);
    int count = GetTotalQuestion(questionNum);
    if (count <= 0) return 0;
    int index = platform::Rng().Range(0, count);
    store.SetInt(key, index);
    return index;
}

void Utils::DeleteQuestionIndex(int questionNum) {
    platform::PrefsStore().DeleteKey(CurrentIndexKey(questionNum));
}

void Utils::UpdateQuestionIndex(int questionNum) {
    int count = GetTotalQuestion(questionNum);
    if (count <= 0) return;
    // In 64 bits and kept in [0, count): a damaged position can neither overflow nor go negative.
    std::int64_t next = (std::int64_t{GetQuestionIndex(questionNum)} + 1) % count;
    if (next < 0) next += count;
    platform::PrefsStore().SetInt(CurrentIndexKey(questionNum), static_cast<int>(next));
}

int Utils::GetTotalQuestion(std::string_view language, int questionNum) {
    return ReadFile(language, questionNum).file.RecordCount();
}

int Utils::GetTotalQuestion(int questionNum) {
    if (auto it = GameState::totalQuestions.find(questionNum); it != GameState::totalQuestions.end()) {
        return it->second;
    }
    // Counted from the cached lines, so the count and the records always describe the same file.
    int count = static_cast<int>(Lines(questionNum).size() / 6);
    GameState::totalQuestions[questionNum] = count;
    return count;
}

std::string Utils::NumToString(int num) {
    std::string s = std::to_string(num);
    if (num < 1000) return s;
    if (num >= 1000000) s.insert(s.size() - 6, ",");
    s.insert(s.size() - 3, ",");
    return s;
}

}  // namespace quiz
