#pragma once
// Checks a question bank folder (one sub-folder per language) the way the game reads it, and a little
// stricter: every language folder is a game language and has Questions_1.txt to Questions_15.txt; every
// record has six lines, four distinct answers and a right answer 1-4; no question repeats within a
// language, not even nearly; texts fit the play screen; the text is UTF-8 and every character is in a
// font the game installs. A language that has a skill folder tags every record with its skill. Each
// fault is written as "file:line: message". Then, per language, a table a rung a line: records, skills,
// the right answer's positions and how often it is the longest answer.
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace qlint {

struct Limits {
    // Characters (code points). The play screen's layout does not exist yet: these are the sizes the
    // question panel and the answer buttons are planned for; set them from the layout once it is measured.
    int question = 150;
    int answer = 42;
};

// What a rung of a finished bank holds; checked only for the languages in `Options::strict`.
struct Shares {
    int minRecords = 100;
    double skillMin = 0.08;  // each skill's share of a rung's records
    double skillMax = 0.20;
    double longestMax = 0.34;  // records whose right answer is strictly the longest of the four
};

struct Options {
    Limits limits;
    // The skill files, one folder per language; unset: "question-skills" beside the bank folder, where
    // it may be missing. A folder given here must exist.
    std::optional<std::filesystem::path> skills;
    // Questions of nearly the same words with the same right answer are faults; without it they are
    // listed but not counted (the shipped bank still has such a pair).
    bool nearDuplicates = false;
    // The languages whose rungs must meet `shares`.
    std::set<std::string> strict;
    Shares shares;
};

// The number of faults found; 0 means the bank is clean.
int LintQuestionBank(const std::filesystem::path& folder, std::ostream& out, const Options& options = {});

// Checks a folder of phrase files (data/i18n): each is "<Language>.json" of a game language, a JSON
// object of texts, each valid UTF-8 with every character in a font the game installs. The number of
// faults found.
int LintPhrases(const std::filesystem::path& folder, std::ostream& out);

}  // namespace qlint
