#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lint.h"
#include "support/profile_harness.h"

namespace {

namespace fs = std::filesystem;

// Makes the six lines of a record: the question, four answers and the number of the right one.
// Answer 1 contains the question, so it is longer than the other three and differs from record to
// record.
std::string Record(const std::string& question, int right = 1) {
    return question + "\nalpha " + question + "\nbeta\ngamma\ndelta\n" + std::to_string(right) + "\n";
}

// The text depends on the rung and the record alone, so it is unique within a language and can be
// built again wherever a test needs the same question.
std::string Question(int rung, int r) {
    return "Rung " + std::to_string(rung) + " question q" + std::to_string(r) + "?";
}

// A bank of one language whose fifteen files each hold `perFile` clean records, rights spread evenly
// (answer 1 is always the longest).
void CleanBank(const fs::path& root, const std::string& language, int perFile) {
    fs::create_directories(root / language);
    for (int n = 1; n <= 15; ++n) {
        std::ofstream out(root / language / ("Questions_" + std::to_string(n) + ".txt"));
        // The right answer cycles through 1, 2, 3, 4. With four records each position gets 25%;
        // with five, position 1 comes up twice and gets 40%.
        for (int r = 0; r < perFile; ++r) out << Record(Question(n, r), r % 4 + 1);
    }
}

// The skill files of such a bank: record r of every rung has skills[r % skills.size()].
void Tags(const fs::path& root, const std::string& language, int perFile,
          const std::vector<std::string>& skills) {
    fs::create_directories(root / language);
    for (int n = 1; n <= 15; ++n) {
        std::ofstream out(root / language / ("Questions_" + std::to_string(n) + ".tsv"));
        // The skills repeat in a cycle, so a list of one tags every record alike. The list must
        // not be empty, as its size is the divisor.
        for (int r = 0; r < perFile; ++r)
            out << skills[static_cast<std::size_t>(r) % skills.size()] << "\t" << Question(n, r) << "\n";
    }
}

// Replaces a file that is already there, which is how a clean file is swapped for a faulty one.
// The folder must exist, or nothing is written.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Each expected text appears in the report, and there are exactly `faults` faults.
void ExpectFaults(const std::string& report, int faults, int expectedFaults,
                  const std::vector<std::string>& expected) {
    // The order of the report does not matter here. The count is what catches a fault nobody
    // listed, so a text in the list that shares its fault with another, or a fault left out of it,
    // must be allowed for in the number.
    for (const auto& line : expected)
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n---\n" << report;
    EXPECT_EQ(faults, expectedFaults) << report;
}

// English has four records a rung, so each position is right in 25%. French has five with the
// right answers 1, 2, 3, 4, 1: position 1 gets 40%, and since answer 1 is the longest, so does the
// last column.
TEST(Qlint, ACleanBankHasNoFaultAndPrintsATableARung) {
    support::TempDir dir;
    fs::path bank = dir.path() / "questions";
    CleanBank(bank, "English", 4);
    CleanBank(bank, "French", 5);
    std::ostringstream out;
    EXPECT_EQ(qlint::LintQuestionBank(bank, out), 0) << out.str();
    // No skill folder: no skill columns. Answer 1 is the longest, and the right one on rung 1's record 0.
    const std::string expected[] = {
        "English: 60 records\n rung records |  pos1  pos2  pos3  pos4 | longest\n"
        "    1       4 |  25.0  25.0  25.0  25.0 |   25.0%\n",
        "  all      60 |  25.0  25.0  25.0  25.0 |   25.0%\n",
        "French: 75 records\n",
        "   15       5 |  40.0  20.0  20.0  20.0 |   40.0%\n",
    };
    for (const auto& text : expected)
        EXPECT_NE(out.str().find(text), std::string::npos) << text << "\n---\n" << out.str();
}

TEST(Qlint, ATaggedLanguageShowsEachSkillsCountAndShare) {
    support::TempDir dir;
    // Only the bank's path is passed to the lint. It finds the skills by itself in the folder
    // "question-skills" beside the bank.
    fs::path bank = dir.path() / "questions", skills = dir.path() / "question-skills";
    CleanBank(bank, "English", 5);
    CleanBank(bank, "French", 5);
    // Five tags for five records put each skill at the same place in every rung. Sport comes
    // twice, so it has 2 of 5 in a rung and 30 of 75 over all, 40% both times. Skills without a
    // record still get a column.
    Tags(skills, "English", 5, {"Sport", "Geography", "Sport", "Art_Literature", "Science"});
    std::ostringstream out;
    EXPECT_EQ(qlint::LintQuestionBank(bank, out), 0) << out.str();
    const std::string expected[] = {
        " rung records      Geo     Hist     Lang     Life      Art    Media      Sci    Sport |  pos1",
        "    1       5   1  20%   0   0%   0   0%   0   0%   1  20%   0   0%   1  20%   2  40% |  40.0",
        "  all      75  15  20%   0   0%   0   0%   0   0%  15  20%   0   0%  15  20%  30  40% |  40.0",
    };
    for (const auto& text : expected)
        EXPECT_NE(out.str().find(text), std::string::npos) << text << "\n---\n" << out.str();
    // The search is limited to the part from "French:" on, because the English table above it does
    // have the skill columns.
    auto french = out.str().substr(out.str().find("French:"));
    EXPECT_EQ(french.find("Geo"), std::string::npos) << "French has no skill folder";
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
    Write(en / "Questions_4.txt", Record("Fine too?") + Record("Rung 1   QUESTION Q0?") +
                                      "Bad \xC3 byte?\na\nb\nc\nd\n1\n" + "Cut short?\na\nb\n");
    // Blank lines make no record, so this file is reported as having none and not as cut short.
    Write(en / "Questions_5.txt", "\n\n");
    fs::remove(en / "Questions_6.txt");
    // Reading /dev/zero never comes to an end, so the lint must refuse the file by its type before
    // it reads any of it.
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

// Each skill file has a line a record, in the records' order: a known skill, a TAB, the record's question.
TEST(Qlint, ASkillFileMatchesItsQuestionFileLineByLine) {
    support::TempDir dir;
    fs::path bank = dir.path() / "questions", skills = dir.path() / "question-skills";
    CleanBank(bank, "English", 3);
    CleanBank(bank, "French", 3);
    Tags(skills, "English", 3, {"History"});
    fs::path en = skills / "English";
    fs::remove(en / "Questions_15.tsv");
    Write(en / "Questions_2.tsv", "Nature\t" + Question(2, 0) + "\n  History \t  " + Question(2, 1) +
                                      "  \n\nSport " + Question(2, 2) + "\n");
    Write(en / "Questions_3.tsv", "History\t" + Question(3, 0) + "\nHistory\t" + Question(3, 2) + "\n");
    Write(en / "Questions_4.tsv", "History\t" + Question(4, 0) + "\nHistory\t" + Question(4, 1) +
                                      "\nHistory\t" + Question(4, 2) + "\nSport\tExtra?\n");
    // A whole rung shifted by one line reports its first few differences and counts the rest.
    std::string shifted = "History\tInserted?\n";
    // One inserted line and twelve questions make 13 lines for the 13 records written below, so
    // the count is right and all 13 are at the wrong place. Five are reported one by one and the
    // other 8 in a single line: six faults in all.
    for (int r = 0; r < 12; ++r) shifted += "History\t" + Question(5, r) + "\n";
    Write(en / "Questions_5.tsv", shifted);
    Write(bank / "English" / "Questions_5.txt", [] {
        std::string text;
        for (int r = 0; r < 13; ++r) text += Record(Question(5, r), r % 4 + 1);
        return text;
    }());
    // The bank has no such folder, so the lint must also look through the skill folders and not
    // only go from the bank to its skills.
    fs::create_directories(skills / "Klingon");

    std::ostringstream out;
    int faults = qlint::LintQuestionBank(bank, out);
    const std::string s = skills.string() + "/";
    ExpectFaults(
        out.str(), faults, 13,
        {
            s + "English/Questions_15.tsv:1: missing",
            s + "English/Questions_2.tsv:1: \"Nature\" is not a skill; the skills are Geography, History, "
                "Language, LifeStyle, Art_Literature, Media_Cinema, Science, Sport",
            s + "English/Questions_2.tsv:4: no TAB",
            s + "English/Questions_3.tsv:2: not the question of record 2 (Questions_3.txt:7): \"" +
                Question(3, 1) + "\"",
            s + "English/Questions_3.tsv:1: 2 lines for the 3 records of Questions_3.txt",
            s + "English/Questions_4.tsv:4: 4 lines for the 3 records of Questions_4.txt",
            s + "English/Questions_5.tsv:1: not the question of record 1 (Questions_5.txt:1)",
            s + "English/Questions_5.tsv:5: not the question of record 5 (Questions_5.txt:25)",
            s + "English/Questions_5.tsv:1: 8 more lines are not the questions at their places",
            s + "Klingon:1: skills of a language the bank has no folder for",
        });
    EXPECT_EQ(out.str().find("French/Questions"), std::string::npos) << "French has no skill folder";

    // A skill folder named on the command line must be there.
    qlint::Options options;
    // The named folder takes the place of the one beside the bank. The 13 faults found there
    // before are gone, and the missing folder is the only one left.
    options.skills = dir.path() / "elsewhere";
    std::ostringstream again;
    EXPECT_EQ(qlint::LintQuestionBank(bank, again, options), 1) << again.str();
    EXPECT_NE(again.str().find("elsewhere:1: not a folder of skill files"), std::string::npos) << again.str();
}

// The same question twice in a language, however it is typed, or nearly the same words asking for the
// same right answer, is a fault that names both places; similar words with another answer are not.
TEST(Qlint, RepeatedAndNearlyRepeatedQuestionsWithinALanguageAreFaults) {
    support::TempDir dir;
    fs::path bank = dir.path() / "questions";
    CleanBank(bank, "English", 1);
    CleanBank(bank, "French", 1);
    auto rec = [](const std::string& q, const std::string& right) {
        return q + "\n" + right + "\nb\nc\nd\n1\n";
    };
    fs::path en = bank / "English";
    // Each record here has its counterpart at the same place in Questions_9.txt below, so both
    // places in a message carry the same line number. The repeat is reported in the later rung and
    // points back to this file.
    Write(en / "Questions_2.txt", rec("Which river flows through Cairo?", "Nile") +
                                      rec("What is the capital city of Australia?", "Canberra") +
                                      rec("Which planet is known as the Red Planet?", "Mars") +
                                      rec("In which year did the Berlin Wall fall in Germany?", "1989") +
                                      rec("Qui a écrit « L'Étranger » ?", "Camus") +
                                      rec("Sky colour?", "Blue"));
    // Case, spacing, punctuation and the style of quotes are ignored when questions are compared,
    // also for accented letters. Answers are compared as loosely, so "CANBERRA." equals
    // "Canberra", but the message quotes the spelling of the record it reports.
    Write(en / "Questions_9.txt",
          rec("  which RIVER flows, through \u201cCairo\u201d ", "Tiber") +  // exact, whatever the answer
              rec("What is the capital of Australia?", "CANBERRA.") +        // near, same answer
              rec("Which planet is known as the Red Planet?", "Mars") +      // exact
              rec("In which year did the Berlin Wall rise in Germany?", "1961") +  // near words, other answer
              rec("QUI A ÉCRIT \"L'ÉTRANGER\"?", "Meursault") +                    // exact, non-ASCII case
              rec("Colour of sky?", "Blue"));                                      // too few words to be near
    // Another language may ask the same.
    Write(bank / "French" / "Questions_2.txt", rec("Which river flows through Cairo?", "Nile"));

    qlint::Options options;
    // This makes near repeats count as faults: three exact ones and one near one give 4. The run
    // with default options further down gives 3.
    options.nearDuplicates = true;
    std::ostringstream out;
    int faults = qlint::LintQuestionBank(bank, out, options);
    const std::string e = en.string() + "/";
    ExpectFaults(out.str(), faults, 4,
                 {
                     e + "Questions_9.txt:1: the question repeats " + e + "Questions_2.txt:1",
                     e + "Questions_9.txt:7: nearly the question of " + e +
                         "Questions_2.txt:7, with the same right answer \"CANBERRA.\"",
                     e + "Questions_9.txt:13: the question repeats " + e + "Questions_2.txt:13",
                     e + "Questions_9.txt:25: the question repeats " + e + "Questions_2.txt:25",
                 });

    // Without --near-duplicates the near one is listed and not counted.
    std::ostringstream listed;
    EXPECT_EQ(qlint::LintQuestionBank(bank, listed), 3) << listed.str();
    EXPECT_NE(listed.str().find(e + "Questions_9.txt:7: nearly the question of " + e +
                                "Questions_2.txt:7, with the same right answer \"CANBERRA.\" (not counted"),
              std::string::npos)
        << listed.str();
}

// The strict checks apply to the languages named: every rung holds enough records, each skill is within
// its bounds (inclusive) and the right answer is not too often the longest.
TEST(Qlint, StrictChecksHoldEachRungOfTheNamedLanguagesToTheirShares) {
    support::TempDir dir;
    fs::path bank = dir.path() / "questions", skills = dir.path() / "question-skills";
    const std::vector<std::string> fifths = {"Geography", "History", "Language", "Science", "Sport"};
    for (const char* language : {"English", "French"}) {
        CleanBank(bank, language, 5);
        Tags(skills, language, 5, fifths);
    }
    CleanBank(bank, "German", 5);
    qlint::Options options;
    // The clean bank sits right on two of these bounds: five records a rung, and the longest
    // answer right in 2 of 5, 40%. Each of the five skills has 20%. The three skills without a
    // record pass because the lower bound is 0.
    options.shares = {.minRecords = 5, .skillMin = 0.0, .skillMax = 0.25, .longestMax = 0.4};
    options.strict = {"English"};
    std::ostringstream clean;
    EXPECT_EQ(qlint::LintQuestionBank(bank, clean, options), 0) << clean.str();

    // French gets the same changes as English but is not named as strict, so its silence shows
    // that the checks go by language.
    for (const char* language : {"English", "French"}) {
        fs::path en = bank / language;
        // Four records with the right answers 1 to 4 leave each tagged skill at 25%, which is just
        // allowed, and the longest answer at 25%. The rung's only fault is having too few records.
        Write(en / "Questions_2.txt", Record(Question(2, 0)) + Record(Question(2, 1), 2) +
                                          Record(Question(2, 2), 3) + Record(Question(2, 3), 4));
        // This rewrites every skill file with four lines, so it must come before the loop that
        // adds the fifth. Run later, it would drop the added lines.
        Tags(skills, language, 4, fifths);  // every rung's first four records; rung 2 has only those
        for (int n = 1; n <= 15; ++n) {
            if (n == 2) continue;
            // Append mode keeps the four lines already there. A second Geography in rung 3 makes 2
            // of 5, 40% against a limit of 25%; the other rungs get Sport and are back at 20% for
            // each skill.
            std::ofstream(skills / language / ("Questions_" + std::to_string(n) + ".tsv"), std::ios::app)
                << (n == 3 ? "Geography" : "Sport") << "\t" << Question(n, 4) << "\n";
        }
        // The right answers are 1, 1, 1, 4, 2, so the longest is right in 3 of 5 records: 60%
        // against a limit of 40%. The questions stay the same, so the skill file still matches.
        Write(en / "Questions_4.txt", Record(Question(4, 0)) + Record(Question(4, 1)) +
                                          Record(Question(4, 2)) + Record(Question(4, 3), 4) +
                                          Record(Question(4, 4), 2));
    }
    // German has a bank folder but no skills, and Dutch has no folder at all. A strict check that
    // cannot be made is a fault and is not passed over.
    options.strict = {"English", "German", "Dutch"};
    std::ostringstream out;
    int faults = qlint::LintQuestionBank(bank, out, options);
    const std::string e = (bank / "English").string() + "/", s = (skills / "English").string() + "/";
    ExpectFaults(out.str(), faults, 5,
                 {
                     e + "Questions_2.txt:1: 4 records; at least 5 wanted",
                     s + "Questions_3.tsv:1: Geography holds 40.0% of the records; 0% to 25% wanted",
                     e + "Questions_4.txt:1: the right answer is the longest in 60.0% of the records; at "
                         "most 40% wanted",
                     (bank / "German").string() + ":1: no skill folder: the skills' shares cannot be checked",
                     (bank / "Dutch").string() + ":1: strict checks asked for a language the bank lacks",
                 });
    EXPECT_EQ(out.str().find("French/"), std::string::npos) << "French is not checked strictly";
}

// A character that no installed face of the game has would show as a box; one that only a stand-in
// face has (the minus sign) is fine.
TEST(Qlint, ACharacterNoGameFontHasIsAFaultInQuestionsAndPhrasesAlike) {
    support::TempDir dir;
    const fs::path& root = dir.path();
    CleanBank(root / "questions", "English", 1);
    fs::path en = root / "questions" / "English";
    Write(en / "Questions_2.txt", "Is 3 \u2212 1 two?\nyes \xF0\x9F\x98\x80\nno\nmaybe\nnever\n1\n");
    // The three bytes are U+E000, from Unicode's private use area, where no character is assigned.
    Write(en / "Questions_3.txt", "Which sign is \xEE\x80\x80?\nplus\nminus\ntimes\nover\n3\n");
    fs::create_directories(root / "i18n");
    Write(root / "i18n" / "English.json",
          "{\n  \"Minus\": \"\u2212 1\",\n  \"Smile\": \"Hi \xF0\x9F\x98\x80\"\n}\n");
    // This file and the two after it each have one fault of another kind: no object, a value that
    // is a number, and a good set of phrases under a name that is no language of the game.
    Write(root / "i18n" / "French.json", "[\"Oui\"]");
    Write(root / "i18n" / "German.json", "{\"Minus\": \"− 1\", \"Smile\": 0}");
    Write(root / "i18n" / "Klingon.json", "{\"Minus\": \"-\", \"Smile\": \":)\"}");

    std::ostringstream out;
    // C++ does not fix which of the two calls runs first, so the halves of the report may come in
    // either order. The checks below search the whole text and do not depend on it.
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
    // Two faults come from the questions and four from the phrases. Languages with no phrase file
    // add none.
    EXPECT_EQ(faults, 6) << report;
}

// Each language has exactly English's phrases, and in each the numbers English fills in; a plural
// choice has the forms of its language.
TEST(Qlint, EveryLanguageHasEnglishsPhrasesWithEnglishsPlaceholders) {
    support::TempDir dir;
    const fs::path& root = dir.path();
    // Cost uses {0} twice, once as a plural choice, and counts as having {0} and {1}. The doubled
    // braces in Brace stand for braces in the text, so that phrase has no placeholder.
    Write(
        root / "English.json",
        R"({"Play": "Play", "Won": "Games won: {0}", "Cost": "{0} {0:ruby|rubies} of {1}", "Brace": "{{0}}"})");
    // Cost turns the order round and has no plural choice, and both are allowed: only the set of
    // numbers is compared.
    Write(
        root / "French.json",
        R"({"Play": "Jouer", "Won": "Parties gagnées : {0}", "Cost": "{1} : {0} rubis", "Brace": "{{0}}"})");
    // Four faults: Won fills in {1} where English has {0}, Cost offers two plural forms where
    // Russian needs three, Extra is unknown to English, and Brace is missing.
    Write(root / "Russian.json",
          R"({"Play": "Играть", "Won": "Побед: {1}", "Cost": "{0} {0:рубин|рубина} из {1}", "Extra": "x"})");
    // Two faults: Cost has lost {1}, and the single braces in Brace make a placeholder that
    // English does not have.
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

    // The other languages are measured against English, so its absence must be reported. How many
    // more faults follow from it is left open, which is why the count is only a lower bound.
    fs::remove(root / "English.json");
    std::ostringstream again;
    EXPECT_GE(qlint::LintPhrases(root, again), 1);
    EXPECT_NE(again.str().find("English.json:1: missing"), std::string::npos) << again.str();
}

}  // namespace
