/*
 * Checks the one-document JSON form of the review list, then the repair that rewrites question
 * references in the list of language 9. The repair tests put an old document in the store, hand
 * the repair a text of old and new references on alternating lines, and compare the list loaded
 * afterwards. A marker in the store makes the repair run only once, so a test that needs another
 * run clears the store first.
 */
#include "review/review_questions.h"

#include <gtest/gtest.h>

#include "review/portuguese_repair.h"
#include "review/review_list.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

TEST(ReviewQuestions, StoredFormHasTheFieldsInOrderAndNoWhiteSpace) {
    ReviewQuestions document{{{3, 41, 2}, {7, 5, 4}}};
    const std::string json =
        R"({"listQuestions":[{"num":3,"index":41,"yourAnswer":2},{"num":7,"index":5,"yourAnswer":4}]})";
    EXPECT_EQ(document.ToJson(), json);
    EXPECT_EQ(ReviewQuestions::FromJson(json)->listQuestions, document.listQuestions);
    EXPECT_EQ(ReviewQuestions{}.ToJson(), R"({"listQuestions":[]})");
}

TEST(ReviewQuestions, ReadingToleratesGapsAndRefusesWhatIsNotADocument) {
    EXPECT_TRUE(ReviewQuestions::FromJson("")->listQuestions.empty());
    EXPECT_TRUE(ReviewQuestions::FromJson("{}")->listQuestions.empty());
    // A missing field, a value that is no number and a number too large for an int each read as 0,
    // while the entry and its good fields stay.
    auto gaps = ReviewQuestions::FromJson(
        R"({"listQuestions":[{"num":2},{"num":"x","index":9999999999,"yourAnswer":3}]})");
    ASSERT_TRUE(gaps);
    EXPECT_EQ(gaps->listQuestions, (std::vector<ReviewQuestion>{{2, 0, 0}, {0, 0, 3}}));
    for (const char* bad : {"not json", "[1,2]", R"({"listQuestions":5})", R"({"listQuestions":[1]})"}) {
        EXPECT_FALSE(ReviewQuestions::FromJson(bad)) << bad;
    }
}

class PortugueseRepairTest : public ::testing::Test {
  protected:
    // The Portuguese list as the one document older profiles kept, and as it is stored now.
    void StoreOld(const ReviewQuestions& list) {
        profile.store().SetString("review_questions_9", list.ToJson());
    }
    // Loading moves an old document into entries, so the result can be compared whichever form was
    // stored.
    std::string Stored() { return ReviewList::Load(9).ToJson(); }
    support::ProfileHarness profile;
};

TEST_F(PortugueseRepairTest, MovesMappedReferencesOnceAndOnlyOnce) {
    StoreOld({{{3, 41, 2}, {7, 5, 4}, {1, 1, 1}}});
    profile.store().SetString("review_questions_1", ReviewQuestions{{{3, 41, 2}}}.ToJson());
    profile.store().SetInt("Portuguese_3_index", 4);
    // Pairs old → new, white space around them, a blank line, and an odd last line that is ignored.
    PortugueseRepair::UpdateDifficultyForPortuguese(" 3_41 \n5_2\n\n7_5\r\n7_6\n1_1\n");
    // 3_41 becomes 5_2 and 7_5 becomes 7_6, each with its answer kept; 1_1 is the line without a
    // partner, so its entry stays.
    EXPECT_EQ(Stored(), (ReviewQuestions{{{5, 2, 2}, {7, 6, 4}, {1, 1, 1}}}.ToJson()));
    EXPECT_EQ(profile.store().GetInt("updateDifficultyForPortuguese", 0), 1);
    EXPECT_EQ(ReviewList::Load(1).ToJson(), (ReviewQuestions{{{3, 41, 2}}}.ToJson()));
    EXPECT_EQ(profile.store().GetInt("Portuguese_3_index", 0), 4);

    // The second start does nothing, even with a list that would match.
    ReviewList list = ReviewList::Load(9);
    list.Record({3, 41, 1});
    PortugueseRepair::UpdateDifficultyForPortuguese("3_41\n5_2\n");
    EXPECT_EQ(Stored(), (ReviewQuestions{{{5, 2, 2}, {7, 6, 4}, {1, 1, 1}, {3, 41, 1}}}.ToJson()));
}

TEST_F(PortugueseRepairTest, WithNothingToRepairItOnlyWritesTheMarker) {
    for (const char* stored : {"", R"({"listQuestions":[]})"}) {
        SCOPED_TRACE(stored);
        // Clears the marker of the round before, which would otherwise satisfy the check below
        // without a run.
        profile.store().DeleteAll();
        if (*stored) profile.store().SetString("review_questions_9", stored);
        PortugueseRepair::UpdateDifficultyForPortuguese("3_41\n5_2\n");
        EXPECT_TRUE(profile.store().HasKey("updateDifficultyForPortuguese"));
        EXPECT_EQ(Stored(), R"({"listQuestions":[]})");
    }
}

TEST_F(PortugueseRepairTest, ARepeatedOldReferenceKeepsItsFirstMappingAndIsLogged) {
    StoreOld({{{3, 41, 2}}});
    profile.resources->files["questions/portuguese_index_mapping.txt"] = "3_41\n5_2\n3_41\n9_9\nbad\n1_1\n";
    PortugueseRepair::UpdateDifficultyForPortuguese();
    // The pairs are 3_41 to 5_2, 3_41 to 9_9 and bad to 1_1; the first mapping wins, and the run
    // logs one error line in all.
    EXPECT_EQ(Stored(), (ReviewQuestions{{{5, 2, 2}}}.ToJson()));
    EXPECT_EQ(profile.log->Errors().size(), 1u);
}

}  // namespace
}  // namespace quiz
