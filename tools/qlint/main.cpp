// qlint FOLDER: lints the question bank below FOLDER (data/questions), its skill files (data/question-skills,
// or --skills DIR) and the phrase files beside it (data/i18n, or --phrases DIR); exits 1 when it finds a fault.
#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

#include "lint.h"

// Binds each command line option to a local variable or straight to a field of one Options value,
// then runs the linter with them. The question bank is checked first and the phrase files second;
// both report to standard output and add to one count of faults, which decides the exit status.
// The handler around the whole body turns an exception from either check into a message on
// standard error.
int main(int argc, char** argv) try {
    CLI::App app{
        "Checks the question files of every language folder, their skill files and the phrase files, and "
        "prints what each rung holds."};
    std::string folder = "data/questions";
    std::string phrases, skills;
    std::vector<std::string> strict;
    qlint::Options options;
    // The help text captures the value held at this call, so a default must be set before its
    // option is added.
    app.add_option("folder", folder, "The question bank: one folder per language")->capture_default_str();
    app.add_option("--max-question", options.limits.question, "Longest question, in characters")
        ->capture_default_str();
    app.add_option("--max-answer", options.limits.answer, "Longest answer, in characters")
        ->capture_default_str();
    app.add_option("--phrases", phrases, "The phrase files (default: the i18n folder beside FOLDER)");
    app.add_option("--skills", skills,
                   "The skill files, one folder per language (default: the question-skills folder beside "
                   "FOLDER)");
    app.add_flag("--near-duplicates", options.nearDuplicates,
                 "Count questions of nearly the same words with the same right answer as faults (else they "
                 "are only listed)");
    // Without allow_extra_args(false) the list would also take the bare words after it: "--strict
    // English data/questions" would swallow the folder.
    app.add_option("--strict", strict,
                   "Languages whose every rung must hold --min-records records, each skill between "
                   "--skill-min and --skill-max of them, and the right answer the longest in at most "
                   "--longest-max (repeatable, or a list with commas)")
        ->allow_extra_args(false)
        ->delimiter(',');
    app.add_option("--min-records", options.shares.minRecords, "Fewest records a rung, with --strict")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    // Shares are fractions, not percentages: 0.08 passes the range check, 8 is refused.
    app.add_option("--skill-min", options.shares.skillMin,
                   "Smallest share of a skill on a rung, with --strict")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--skill-max", options.shares.skillMax,
                   "Largest share of a skill on a rung, with --strict")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1.0));
    app.add_option(
           "--longest-max", options.shares.longestMax,
           "Largest share of a rung's records whose right answer is strictly the longest, with --strict")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1.0));
    // Returns from main on a bad argument or --help, so nothing below runs with half-read options.
    CLI11_PARSE(app, argc, argv);
    // Left unset when empty, since an empty path would count as a folder given.
    if (!skills.empty()) options.skills = skills;
    options.strict.insert(strict.begin(), strict.end());
    int faults = qlint::LintQuestionBank(folder, std::cout, options);
    auto bank = std::filesystem::path(folder).lexically_normal();
    // With the trailing slash, parent_path() would only strip the slash and the phrases would be
    // sought in data/questions/i18n instead of data/i18n.
    if (!bank.has_filename()) bank = bank.parent_path();  // "data/questions/"
    std::filesystem::path phraseFolder =
        phrases.empty() ? bank.parent_path() / "i18n" : std::filesystem::path(phrases);
    // A folder named with --phrases is passed on even if it is missing; the default one is skipped
    // when absent.
    if (!phrases.empty() || std::filesystem::is_directory(phraseFolder))
        faults += qlint::LintPhrases(phraseFolder, std::cout);
    if (faults > 0) std::cout << faults << (faults == 1 ? " fault\n" : " faults\n");
    // The count itself is no exit status: where only its low eight bits are kept, 256 faults would
    // read as 0.
    return faults > 0 ? 1 : 0;
} catch (const std::exception& error) {
    // A folder that cannot be read to the end (permissions, a file vanishing) is not a clean bank.
    std::cerr << "qlint: " << error.what() << "\n";
    return 2;
}
