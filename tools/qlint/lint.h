#pragma once
// Checks a question bank folder (one sub-folder per language) the way the game reads it, and a little
// stricter: every language folder is a game language and has Questions_1.txt to Questions_15.txt; every
// record has six lines, four distinct answers and a right answer 1-4; no question repeats within a
// language; texts fit the play screen; the text is UTF-8 and every character is in a font the game
// installs. Each fault is written as "file:line: message". Then, per language, the records per rung
// and the share of right answers at each position.
#include <filesystem>
#include <ostream>

namespace qlint {

struct Limits {
    // Characters (code points). The play screen's layout does not exist yet: these are the sizes the
    // question panel and the answer buttons are planned for; set them from the layout once it is measured.
    int question = 150;
    int answer = 42;
};

// The number of faults found; 0 means the bank is clean.
int LintQuestionBank(const std::filesystem::path& folder, std::ostream& out, const Limits& limits = {});

// Checks a folder of phrase files (data/i18n): each is "<Language>.json" of a game language, a JSON
// object of texts, each valid UTF-8 with every character in a font the game installs. The number of
// faults found.
int LintPhrases(const std::filesystem::path& folder, std::ostream& out);

}  // namespace qlint
