#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lint.h"
#include "support/profile_harness.h"

namespace {

namespace fs = std::filesystem;

std::string Record(const std::string& question, int right = 1) {
    return question + "\nalpha " + question + "\nbeta\ngamma\ndelta\n" + std::to_string(right) + "\n";
}

// A bank of one language whose fifteen files each hold `perFile` clean records, rights spread evenly.
void CleanBank(const fs::path& root, const std::string& language, int perFile) {
    fs::create_directories(root / language);
    for (int n = 1; n <= 15; ++n) {
        std::ofstream out(root / language / ("Questions_" + std::to_string(n) + ".txt"));
        for (int r = 0; r < perFile; ++r)
            out << Record("Rung " + std::to_string(n) + " question " + std::to_string(r) + "?", r % 4 + 1);
    }
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(Qlint, ACleanBankHasNoFaultAndPrintsRecordsPerRungAndRightAnswerShares) {
    support::TempDir dir;
    CleanBank(dir.path(), "English", 4);
    std::ostringstream out;
    EXPECT_EQ(qlint::LintQuestionBank(dir.path(), out), 0) << out.str();
    EXPECT_NE(out.str().find("English: records per rung: 1:4 2:4"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("(60 in all)"), std::string::npos);
    EXPECT_NE(out.str().find("English: right answer at position 1: 25.0%, 2: 25.0%, 3: 25.0%, 4: 25.0%"),
              std::string::npos)
        << out.str();
}

TEST(Qlint, EachFaultIsReportedAtItsFileAndLine) {
    support::TempDir dir;
    const fs::path& root = dir.path();
    CleanBank(root, "English", 2);
    CleanBank(root, "Klingon", 1);
    fs::path en = root / "English";
    fs::remove(en / "Questions_15.txt");
    Write(en / "Questions_2.txt", Record("Fine?") + "Bad number?\na\nb\nc\nd\n5\n" + Record("Also fine?"));
    Write(en / "Questions_3.txt", "Same answers?\nOne\nTwo\none\nFour\n2\n" + std::string(151, 'x') +
                                      "?\na\nb\nc\n" + std::string(43, 'y') + "\n1\n");
    Write(en / "Questions_4.txt", Record("Fine too?") + Record("Rung 1   QUESTION 0?") +
                                      "Bad \xC3 byte?\na\nb\nc\nd\n1\n" + "Cut short?\na\nb\n");
    Write(en / "Questions_5.txt", "\n\n");
    fs::remove(en / "Questions_6.txt");
    fs::create_symlink("/dev/zero", en / "Questions_6.txt");
    Write(root / "portuguese_index_mapping.txt", "3_41\n5_2\n3_41\n5_x\nodd\n");

    std::ostringstream out;
    int faults = qlint::LintQuestionBank(root, out);
    std::string report = out.str();
    const std::string p = root.string() + "/";
    const std::string expected[] = {
        p + "English/Questions_15.txt:1: missing",
        p + "English/Questions_2.txt:7: line 12 should be the right answer's number 1-4, not \"5\"",
        p + "English/Questions_3.txt:4: answer 3 repeats answer 1",
        p + "English/Questions_3.txt:7: question of 152 characters; at most 150",
        p + "English/Questions_3.txt:11: answer of 43 characters; at most 42",
        p + "English/Questions_4.txt:7: the question repeats " + p + "English/Questions_1.txt:1",
        p + "English/Questions_4.txt:13: not valid UTF-8",
        p + "English/Questions_4.txt:19: incomplete record: 3 of 6 lines",
        p + "English/Questions_5.txt:1: no complete record",
        p + "English/Questions_6.txt:1: the game does not read it: not a regular file",
        p + "Klingon:1: not one of the game's language folders",
        p + "portuguese_index_mapping.txt:3: old reference 3_41 repeats",
        p + "portuguese_index_mapping.txt:4: \"5_x\" is not a reference",
        p + "portuguese_index_mapping.txt:5: odd last line",
    };
    for (const auto& line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n---\n" << report;
    EXPECT_EQ(faults, 15) << report;  // the odd last line is also not a reference
}

// A character that no installed face of the game has would show as a box; one that only a stand-in
// face has (the minus sign) is fine.
TEST(Qlint, ACharacterNoGameFontHasIsAFaultInQuestionsAndPhrasesAlike) {
    support::TempDir dir;
    const fs::path& root = dir.path();
    CleanBank(root / "questions", "English", 1);
    fs::path en = root / "questions" / "English";
    Write(en / "Questions_2.txt", "Is 3 \u2212 1 two?\nyes \xF0\x9F\x98\x80\nno\nmaybe\nnever\n1\n");
    Write(en / "Questions_3.txt", "Which sign is \xEE\x80\x80?\nplus\nminus\ntimes\nover\n3\n");
    fs::create_directories(root / "i18n");
    Write(root / "i18n" / "English.json",
          "{\n  \"Minus\": \"\u2212 1\",\n  \"Smile\": \"Hi \xF0\x9F\x98\x80\"\n}\n");
    Write(root / "i18n" / "French.json", "[\"Oui\"]");
    Write(root / "i18n" / "German.json", "{\"Minus\": \"− 1\", \"Smile\": 0}");
    Write(root / "i18n" / "Klingon.json", "{\"Minus\": \"-\", \"Smile\": \":)\"}");

    std::ostringstream out;
    int faults = qlint::LintQuestionBank(root / "questions", out) + qlint::LintPhrases(root / "i18n", out);
    std::string report = out.str();
    const std::string q = (root / "questions").string() + "/English/", p = (root / "i18n").string() + "/";
    const std::string expected[] = {
        q + "Questions_2.txt:2: U+1F600 in an answer is in no font the game installs",
        q + "Questions_3.txt:1: U+E000 in the question is in no font the game installs",
        p + "English.json:3: U+1F600 in phrase Smile is in no font the game installs",
        p + "French.json:1: not a JSON object of phrases",
        p + "German.json:1: phrase Smile is not a text",
        p + "Klingon.json:1: not one of the game's languages",
    };
    for (const auto& line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n---\n" << report;
    EXPECT_EQ(report.find("U+2212"), std::string::npos) << report;
    EXPECT_EQ(faults, 6) << report;
}

// Each language has exactly English's phrases, and in each the numbers English fills in; a plural
// choice has the forms of its language.
TEST(Qlint, EveryLanguageHasEnglishsPhrasesWithEnglishsPlaceholders) {
    support::TempDir dir;
    const fs::path& root = dir.path();
    Write(
        root / "English.json",
        R"({"Play": "Play", "Won": "Games won: {0}", "Cost": "{0} {0:ruby|rubies} of {1}", "Brace": "{{0}}"})");
    Write(
        root / "French.json",
        R"({"Play": "Jouer", "Won": "Parties gagnées : {0}", "Cost": "{1} : {0} rubis", "Brace": "{{0}}"})");
    Write(root / "Russian.json",
          R"({"Play": "Играть", "Won": "Побед: {1}", "Cost": "{0} {0:рубин|рубина} из {1}", "Extra": "x"})");
    Write(root / "Hungarian.json",
          R"({"Play": "Játék", "Won": "Nyert: {0}", "Cost": "{0} rubin", "Brace": "{0}"})");

    std::ostringstream out;
    int faults = qlint::LintPhrases(root, out);
    std::string report = out.str();
    const std::string p = root.string() + "/";
    const std::string expected[] = {
        p + "Russian.json:1: phrase Won has the placeholders {1}; English has {0}",
        p + "Russian.json:1: phrase Cost: a plural choice of 2 forms; Russian has 3",
        p + "Russian.json:1: phrase Extra is not one of English's",
        p + "Russian.json:1: phrase Brace of English is missing",
        p + "Hungarian.json:1: phrase Cost has the placeholders {0}; English has {0} {1}",
        p + "Hungarian.json:1: phrase Brace has the placeholders {0}; English has none",
    };
    for (const auto& line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n---\n" << report;
    EXPECT_EQ(report.find("French.json"), std::string::npos) << "the order of placeholders is free";
    EXPECT_EQ(faults, 6) << report;

    fs::remove(root / "English.json");
    std::ostringstream again;
    EXPECT_GE(qlint::LintPhrases(root, again), 1);
    EXPECT_NE(again.str().find("English.json:1: missing"), std::string::npos) << again.str();
}

}  // namespace
