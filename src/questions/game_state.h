#pragma once
// The question caches, for the language that was current when each entry was loaded: empty them
// (Clear) whenever the language changes.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quiz {

struct GameState {
    // File number → the file's good records, six trimmed lines each.
    static inline std::map<int, std::vector<std::string>> allQuestions;
    // File number → record count.
    static inline std::map<int, int> totalQuestions;
    // File number → the language whose file the cached records came from (English for a rung the
    // current language has no questions for).
    static inline std::map<int, std::string> sourceLanguage;
    // Files whose bad records were already logged since the last Clear.
    static inline std::set<std::string> reportedFiles;

    static void Clear() {
        allQuestions.clear();
        totalQuestions.clear();
        sourceLanguage.clear();
        reportedFiles.clear();
    }
};

}  // namespace quiz
