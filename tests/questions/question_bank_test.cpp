/*
 * Checks how numbered question files are parsed, counted and drawn from. Tests put file text into
 * the harness's resources, call Utils, then look at the returned record, the stored position and
 * the error log. A draw without an index returns the record at the stored position and stores the
 * following one, wrapping at the end of the file, so several tests compare the drawn number with
 * what the store holds afterwards. GameState is reached through static calls and would carry over
 * from test to test, so the fixture clears it on both sides.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "questions/game_state.h"
#include "questions/question_file.h"
#include "questions/utils.h"
#include "records/prefs.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

// A record whose question names its number, so a draw shows which record it returned.
std::string Record(int n, int right = 1, std::string_view eol = "\n") {
    // A record is six lines: the question, four answers and the number of the right one. That
    // number is not checked here, so a test can pass 0, 5 or 7 to get a bad record.
    std::string r = "Question " + std::to_string(n) + "?";
    r += std::string(eol);
    for (int a = 1; a <= 4; ++a)
        r += "Answer " + std::to_string(n) + "." + std::to_string(a) + std::string(eol);
    return r + std::to_string(right) + std::string(eol);
}

std::string Records(int count) {
    std::string text;
    // The right answer cycles through 1 to 4, which keeps each record valid; record 5 gets 5 % 4 +
    // 1 = 2.
    for (int i = 0; i < count; ++i) text += Record(i, i % 4 + 1);
    return text;
}

int Number(const Question& q) {
    // The prefix "Question " is nine characters, so "Question 7?" leaves "7?" and stoi stops at
    // the question mark. Text not made by Record can make this throw.
    return std::stoi(q.question.substr(9));
}

class QuestionBank : public ::testing::Test {
  protected:
    // The harness member is built before this body runs, so the language index goes into its
    // store. Index 1 is English, which StoredPosition also assumes by default.
    QuestionBank() {
        GameState::Clear();
        Prefs::SetLanguageIndex(1);
    }
    ~QuestionBank() override { GameState::Clear(); }
    void File(std::string_view language, int n, std::string text) {
        profile.resources->files[Utils::QuestionResource(language, n)] = std::move(text);
    }
    int StoredPosition(int n, std::string_view language = "English") {
        // A walk stores positions from 0 up, so the fallback of -100 makes a missing key fail a
        // comparison instead of passing for position 0.
        return profile.store().GetInt(Utils::QuestionIndexKey(language, n), -100);
    }
    support::ProfileHarness profile;
};

struct CountCase {
    const char* name;
    std::string text;
    int records;
};

class RecordCount : public QuestionBank, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RecordCount, CountsGoodRecordsOnly) {
    File("English", 1, GetParam().text);
    // The form without a language uses the current one, English here, so both calls must agree.
    EXPECT_EQ(Utils::GetTotalQuestion(1), GetParam().records);
    EXPECT_EQ(Utils::GetTotalQuestion("English", 1), GetParam().records);
}

// Blank and whitespace-only lines do not count towards the six, wherever they fall. Three leftover
// lines make no record, and right answers of 5 and 0 lie outside 1 to 4, so BadAnswerNumbers keeps
// one record of three.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordCount,
    ::testing::Values(CountCase{"SixtyLines", Records(10), 10},
                      CountCase{"BlankLinesAnywhere",
                                "\n\n" + Record(0) + "\n  \n\t\n" + Record(1) + "\n\n\n", 2},
                      CountCase{"CarriageReturns", Record(0, 2, "\r\n") + "\r\n" + Record(1, 3, "\r\n"), 2},
                      CountCase{"ByteOrderMark", "\xEF\xBB\xBF" + Records(3), 3},
                      CountCase{"IncompleteLastRecord", Records(2) + "Q?\nA\nB\n", 2},
                      CountCase{"BadAnswerNumbers", Record(0, 5) + Record(1) + Record(2, 0), 1},
                      CountCase{"Empty", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestionBank, ARecordIsTrimmedAndItsSixthLineParsed) {
    // The file mixes CRLF and LF endings and pads some lines, including the answer number, which
    // must still parse as 2.
    File("English", 4,
         "  Which planet is red? \r\n Venus\t\r\nMars\r\nJupiter\r\nSaturn\r\n 2\r\n" + Record(1) +
             "Q\nA\nB\nC\nD\n 3\r\n");
    auto q = Utils::GetQuestion(4, 0);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->question, "Which planet is red?");
    EXPECT_EQ(q->answerOne, "Venus");
    EXPECT_EQ(q->answerTwo, "Mars");
    EXPECT_EQ(q->answerFour, "Saturn");
    EXPECT_EQ(q->correctAnswer, 2);
    // questionNum is the number of the file, while questionIndex is the zero-based record within
    // it.
    EXPECT_EQ(q->questionNum, 4);
    EXPECT_EQ(q->questionIndex, 0);
    EXPECT_EQ(Utils::GetQuestion(4, 2)->correctAnswer, 3);
    // Three records give indexes 0 to 2. Anything outside yields no question rather than wrapping,
    // and the largest int catches a bounds check that adds to the index first.
    EXPECT_FALSE(Utils::GetQuestion(4, 3));
    EXPECT_FALSE(Utils::GetQuestion(4, -1));
    EXPECT_FALSE(Utils::GetQuestion(4, std::numeric_limits<int>::max()));
}

TEST_F(QuestionBank, BadRecordsAreSkippedWithOneErrorLinePerFileAndTheRestRenumbered) {
    File("English", 2, Record(0) + Record(1, 7) + Record(2) + "Q?\nA\n");
    EXPECT_EQ(Utils::GetTotalQuestion(2), 2);
    // With the bad record dropped, index 1 now means the third record in the file, whose question
    // says 2.
    EXPECT_EQ(Number(*Utils::GetQuestion(2, 1)), 2);
    for (int i = 0; i < 5; ++i) Utils::GetQuestion(2);
    auto errors = profile.log->Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("questions/English/Questions_2.txt"), std::string::npos);
    EXPECT_NE(errors[0].find("record 2 at line 7"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("record 4 at line 19"), std::string::npos) << errors[0];
}

TEST_F(QuestionBank, AFileWithoutAGoodRecordDrawsNoneAndStoresNothing) {
    File("English", 5, "Only a question?\n1\n");
    for (int n : {5, 6}) {  // 6 is missing altogether
        SCOPED_TRACE(n);
        EXPECT_FALSE(Utils::GetQuestion(n));
        EXPECT_FALSE(Utils::GetQuestion(n));
        EXPECT_EQ(Utils::GetTotalQuestion(n), 0);
        EXPECT_EQ(Utils::GetQuestionIndex(n), 0);
        // An index of 0 could also be a real stored position, so only the missing key shows that
        // nothing was written.
        EXPECT_FALSE(profile.store().HasKey(Utils::QuestionIndexKey("English", n)));
    }
    EXPECT_EQ(profile.log->Errors().size(), 2u);
}

TEST_F(QuestionBank, DrawsStartAtRandomThenWalkTheWholeFileBeforeRepeating) {
    File("English", 3, Records(10));
    auto first = Utils::GetQuestion(3);
    ASSERT_TRUE(first);
    int r = Number(*first);
    EXPECT_EQ(first->questionIndex, r);
    // The store holds the next record to draw, not the last one drawn; after r = 9 it wraps to 0.
    EXPECT_EQ(StoredPosition(3), (r + 1) % 10);
    std::set<int> seen{r};
    for (int i = 1; i < 10; ++i) {
        auto q = Utils::GetQuestion(3);
        EXPECT_EQ(Number(*q), (r + i) % 10);
        seen.insert(Number(*q));
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(Number(*Utils::GetQuestion(3)), r);
}

TEST_F(QuestionBank, FirstDrawsLandAcrossTheFile) {
    File("English", 3, Records(10));
    std::set<int> starts;
    for (int i = 0; i < 50; ++i) {
        Utils::DeleteQuestionIndex(3);
        starts.insert(Number(*Utils::GetQuestion(3)));
    }
    // With ten equally likely starts, the chance that 50 draws stay within five of them is below
    // 252 * 0.5^50, about 2 in 10^13, so this does not fail by bad luck.
    EXPECT_GT(starts.size(), 5u);
}

TEST_F(QuestionBank, AStalePositionIsReplacedByAFreshRandomStart) {
    File("English", 3, Records(10));
    auto& store = profile.store();
    // These are past the end, negative, and a value that would overflow if it were incremented
    // before being checked.
    for (auto stale : {12, -3, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(stale);
        store.SetInt(Utils::QuestionIndexKey("English", 3), stale);
        auto q = Utils::GetQuestion(3);
        ASSERT_TRUE(q);
        // The new start is random, so the test can only tie the stored position to the record
        // actually drawn.
        EXPECT_EQ(StoredPosition(3), (q->questionIndex + 1) % 10);
    }
    store.SetString(Utils::QuestionIndexKey("English", 3), "garbage");
    auto q = Utils::GetQuestion(3);
    ASSERT_TRUE(q);
    EXPECT_EQ(StoredPosition(3), (q->questionIndex + 1) % 10);

    // Updating a damaged position directly still lands inside the file.
    store.SetInt(Utils::QuestionIndexKey("English", 3), -25);
    Utils::UpdateQuestionIndex(3);
    // -25 wrapped into 0 to 9 is 5, and one step on is 6. The % operator alone would keep the
    // negative sign.
    EXPECT_EQ(StoredPosition(3), 6);
}

TEST_F(QuestionBank, PositionsAndCachesArePerLanguage) {
    File("English", 3, Records(10));
    File("French", 3, Records(4));
    auto english = Utils::GetQuestion(3);
    int englishNext = StoredPosition(3, "English");

    Prefs::SetLanguageIndex(2);
    GameState::Clear();  // what the settings dialog does on a change of language
    EXPECT_EQ(Utils::GetTotalQuestion(3), 4);
    auto french = Utils::GetQuestion(3);
    Utils::GetQuestion(3);
    // Two French draws move the position two on from the first index; a first index of 3 gives (3
    // + 2) % 4 = 1.
    EXPECT_EQ(StoredPosition(3, "French"), (french->questionIndex + 2) % 4);
    EXPECT_EQ(StoredPosition(3, "English"), englishNext);
    EXPECT_EQ(Utils::GetTotalQuestion("English", 3), 10);
}

TEST_F(QuestionBank, ARungTheLanguageHasNoQuestionsForIsDrawnFromEnglishWithOneLogLine) {
    for (int n : {1, 2, 3}) File("English", n, Records(5));
    File("French", 2, "Only a question?\n1\n");  // no good record; 1 has no file at all
    File("French", 3, Records(2));
    Prefs::SetLanguageIndex(2);
    for (int i = 0; i < 3; ++i) {
        for (int n : {1, 2}) {
            auto q = Utils::GetQuestion(n);
            ASSERT_TRUE(q) << n;
            // The French file's only question reads differently, so this text proves that the
            // record came from the English file.
            EXPECT_EQ(q->question, "Question " + std::to_string(q->questionIndex) + "?");
            EXPECT_EQ(Utils::GetTotalQuestion(n), 5);
            EXPECT_EQ(StoredPosition(n, "English"), (q->questionIndex + 1) % 5) << "the English file's walk";
            EXPECT_FALSE(profile.store().HasKey(Utils::QuestionIndexKey("French", n)));
        }
    }
    EXPECT_EQ(Utils::GetTotalQuestion(3), 2) << "a rung of its own stays its own";
    auto errors = profile.log->Errors();
    // Three rounds of draws still leave one line per unusable French file, in the order the rungs
    // were first drawn.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "questions/French/Questions_1.txt: missing; rung 1 drawn from English");
    EXPECT_NE(errors[1].find("questions/French/Questions_2.txt: skipped record 1"), std::string::npos);
    EXPECT_NE(errors[1].find("; rung 2 drawn from English"), std::string::npos) << errors[1];
}

TEST(NumToString, SeparatorsBeforeTheLastThreeAndSixDigitsOnly) {
    // Grouping stops after two commas, so the billions digit stays joined to the millions, and
    // negative numbers get no commas. The smallest int has no positive counterpart, so it must not
    // be negated.
    const std::pair<int, const char*> cases[] = {{0, "0"},
                                                 {999, "999"},
                                                 {1000, "1,000"},
                                                 {1234, "1,234"},
                                                 {999999, "999,999"},
                                                 {1000000, "1,000,000"},
                                                 {1234567890, "1234,567,890"},
                                                 {-5000, "-5000"},
                                                 {std::numeric_limits<int>::min(), "-2147483648"}};
    for (auto [num, text] : cases) EXPECT_EQ(Utils::NumToString(num), text) << num;
}

}  // namespace
}  // namespace quiz
