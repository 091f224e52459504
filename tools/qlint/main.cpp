// qlint FOLDER: lints the question bank below FOLDER (data/questions) and the phrase files beside it
// (data/i18n, or --phrases DIR); exits 1 when it finds a fault.
#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>

#include "lint.h"

int main(int argc, char** argv) try {
    CLI::App app{
        "Checks the question files of every language folder and the phrase files, and prints what "
        "each rung holds."};
    std::string folder = "data/questions";
    std::string phrases;
    qlint::Limits limits;
    app.add_option("folder", folder, "The question bank: one folder per language")->capture_default_str();
    app.add_option("--max-question", limits.question, "Longest question, in characters")
        ->capture_default_str();
    app.add_option("--max-answer", limits.answer, "Longest answer, in characters")->capture_default_str();
    app.add_option("--phrases", phrases, "The phrase files (default: the i18n folder beside FOLDER)");
    CLI11_PARSE(app, argc, argv);
    int faults = qlint::LintQuestionBank(folder, std::cout, limits);
    auto bank = std::filesystem::path(folder).lexically_normal();
    if (!bank.has_filename()) bank = bank.parent_path();  // "data/questions/"
    std::filesystem::path phraseFolder =
        phrases.empty() ? bank.parent_path() / "i18n" : std::filesystem::path(phrases);
    if (!phrases.empty() || std::filesystem::is_directory(phraseFolder))
        faults += qlint::LintPhrases(phraseFolder, std::cout);
    if (faults > 0) std::cout << faults << (faults == 1 ? " fault\n" : " faults\n");
    return faults > 0 ? 1 : 0;
} catch (const std::exception& error) {
    // A folder that cannot be read to the end (permissions, a file vanishing) is not a clean bank.
    std::cerr << "qlint: " << error.what() << "\n";
    return 2;
}
