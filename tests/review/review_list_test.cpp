// The review list is stored entry by entry: one wrong answer writes one entry, the list keeps a bound, and
// the one-document form of older profiles moves into entries once without losing any of them.
#include "review/review_list.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/registry.h"
#include "records/prefs.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

using List = std::vector<ReviewQuestion>;

// The real store with every write counted, in bytes of the values written.
struct CountingStore final : platform::Store {
    // Borrowed, not owned: the wrapped store must outlive this object.
    platform::Store& inner;
    // Keys are left out of the byte count, and DeleteAll and Save pass through uncounted.
    std::size_t writes = 0, bytes = 0;
    explicit CountingStore(platform::Store& store) : inner(store) {}
    int GetInt(std::string_view key, int fallback) override { return inner.GetInt(key, fallback); }
    float GetFloat(std::string_view key, float fallback) override { return inner.GetFloat(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) override {
        return inner.GetString(key, fallback);
    }
    void SetInt(std::string_view key, int value) override {
        Count(4);
        inner.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Count(4);
        inner.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Count(value.size());
        inner.SetString(key, value);
    }
    bool HasKey(std::string_view key) override { return inner.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        // A deletion is a write without bytes, so an entry pushed out of the list still shows in
        // the number of writes.
        Count(0);
        inner.DeleteKey(key);
    }
    void DeleteAll() override { inner.DeleteAll(); }
    void Save() override { inner.Save(); }
    void Count(std::size_t size) {
        ++writes;
        bytes += size;
    }
};

// The profile member is built before the constructor body runs, so it is in place when language 1
// is made the current one.
class ReviewListTest : public ::testing::Test {
  protected:
    ReviewListTest() { Prefs::SetLanguageIndex(1); }
    // Reads the list afresh from the store, so it shows what was written and not what a list
    // object holds in memory. Such a load can itself change the store, by moving an old document
    // or renumbering.
    static List Stored(int language = 1) { return ReviewList::Load(language).questions(); }
    support::ProfileHarness profile;
};

TEST_F(ReviewListTest, AWrongAnswerAddsAnEntryAndTheSameQuestionAgainReplacesItsAnswer) {
    ReviewList list = ReviewList::Load(1);
    EXPECT_TRUE(list.empty());
    list.Record({3, 41, 2});
    EXPECT_EQ(Stored(), (List{{3, 41, 2}}));
    EXPECT_EQ(profile.store().GetString("review_questions_1.0", ""),
              R"({"num":3,"index":41,"yourAnswer":2})");
    // After a continue the same question answered wrongly again keeps one entry, with the new answer.
    list.Record({3, 41, 4});
    list.Record({7, 5, 1});
    // The same question in a later game, with another wrong answer in between: a second entry.
    list.Record({3, 41, 1});
    EXPECT_EQ(Stored(), (List{{3, 41, 4}, {7, 5, 1}, {3, 41, 1}}));
    EXPECT_EQ(list.questions(), Stored());
    EXPECT_EQ(Stored(2), List{}) << "each language has its own list";
    EXPECT_EQ(list.ToJson(), R"({"listQuestions":[{"num":3,"index":41,"yourAnswer":4},)"
                             R"({"num":7,"index":5,"yourAnswer":1},{"num":3,"index":41,"yourAnswer":1}]})");
}

TEST_F(ReviewListTest, OneWrongAnswerWritesOneSmallEntryHoweverLongTheListIs) {
    ReviewList list = ReviewList::Load(1);
    for (int i = 0; i < ReviewList::kMaxEntries; ++i) list.Record({1 + i % 15, i, 1 + i % 4});
    auto counting = std::make_shared<CountingStore>(profile.store());
    auto real = platform::Services().store;
    // The counter goes in only after the filling, so it sees the one Record below and nothing
    // else.
    platform::Services().store = counting;
    list.Record({9, 9999, 3});
    platform::Services().store = real;
    // The entry and the range, and at the bound the oldest entry out: no list rewrite.
    EXPECT_EQ(counting->writes, 3u);
    // The entry {"num":9,"index":9999,"yourAnswer":3} takes 37 bytes, which leaves up to 26 for
    // the text of the range; the deletion adds none.
    EXPECT_LT(counting->bytes, 64u);
}

TEST_F(ReviewListTest, TheListKeepsItsBoundOldestFirstOut) {
    ReviewList list = ReviewList::Load(1);
    const int total = ReviewList::kMaxEntries + 5;
    for (int i = 0; i < total; ++i) list.Record({1, i, 1});
    List stored = Stored();
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(ReviewList::kMaxEntries));
    // Numbers start at 0 in a fresh profile, so here an entry's number equals its question index.
    // Five entries too many push out 0 to 4.
    EXPECT_EQ(stored.front(), (ReviewQuestion{1, 5, 1}));
    EXPECT_EQ(stored.back(), (ReviewQuestion{1, total - 1, 1}));
    EXPECT_FALSE(profile.store().HasKey("review_questions_1.4")) << "an entry pushed out leaves the store";
    EXPECT_TRUE(profile.store().HasKey("review_questions_1.5"));
}

TEST_F(ReviewListTest, RemovedEntriesLeaveGapsThatLoadingSkipsAndManyGapsAreRenumberedOnce) {
    ReviewList list = ReviewList::Load(1);
    for (int i = 0; i < 6; ++i) list.Record({2, i, 1});
    list.Remove(0);
    // Positions count the entries still listed, not their stored numbers: after the first removal
    // the indices are 1, 2, 3, 4, 5, so position 2 is index 3. Position 1 below is index 2.
    list.Remove(2);  // {2,3}
    list.Update(1, {2, 2, 4});
    EXPECT_EQ(Stored(), (List{{2, 1, 1}, {2, 2, 4}, {2, 4, 1}, {2, 5, 1}}));

    // Far more removals than entries: the next load renumbers what is left, in order.
    for (int i = 0; i < 3 * ReviewList::kMaxEntries; ++i) {
        // The new entry goes to the end and is taken off again, so the four older ones stay
        // untouched while the removals pile up.
        list.Record({3, i, 1});
        list.Remove(list.size() - 1);
    }
    list = ReviewList::Load(1);
    EXPECT_EQ(list.questions(), (List{{2, 1, 1}, {2, 2, 4}, {2, 4, 1}, {2, 5, 1}}));
    EXPECT_LE(profile.store().GetInt("review_questions_1.next", 0) -
                  profile.store().GetInt("review_questions_1.first", 0),
              4);
    EXPECT_EQ(Stored(), list.questions());
}

TEST_F(ReviewListTest, TheOldOneDocumentFormMovesIntoEntriesOnceWithoutLoss) {
    profile.store().SetString("review_questions_1", ReviewQuestions{{{3, 41, 2}, {7, 5, 4}}}.ToJson());
    profile.store().SetString("review_questions_2", ReviewQuestions{{{1, 1, 1}}}.ToJson());
    ReviewList list = ReviewList::Load(1);
    EXPECT_EQ(list.questions(), (List{{3, 41, 2}, {7, 5, 4}}));
    EXPECT_FALSE(profile.store().HasKey("review_questions_1"));
    EXPECT_TRUE(profile.store().HasKey("review_questions_2")) << "each language moves on its own first load";
    // The last moved entry is the same question, so its answer 4 becomes 1 and no third entry
    // appears.
    list.Record({7, 5, 1});
    profile.Reopen();
    EXPECT_EQ(Stored(), (List{{3, 41, 2}, {7, 5, 1}}));
    EXPECT_EQ(Stored(2), (List{{1, 1, 1}}));
}

TEST_F(ReviewListTest, AMoveCutShortIsFinishedWithoutDuplicates) {
    const List old = {{3, 41, 2}, {7, 5, 4}, {1, 2, 3}};
    profile.store().SetString("review_questions_1", ReviewQuestions{old}.ToJson());
    ReviewList::Load(1);
    // As if the game had stopped after the entries and the counter were written, before the document went.
    profile.store().SetString("review_questions_1", ReviewQuestions{old}.ToJson());
    // This load finds both the entries and the document, and must see that the three are already
    // there before it drops the document.
    EXPECT_EQ(Stored(), old);
    EXPECT_FALSE(profile.store().HasKey("review_questions_1"));
}

TEST_F(ReviewListTest, AnOldDocumentOverTheBoundKeepsItsNewestEntries) {
    List old;
    for (int i = 0; i < ReviewList::kMaxEntries + 200; ++i) old.push_back({1 + i % 15, i, 1});
    profile.store().SetString("review_questions_1", ReviewQuestions{old}.ToJson());
    List stored = Stored();
    EXPECT_EQ(stored, List(old.end() - ReviewList::kMaxEntries, old.end()));
    // The document put back holds 200 entries that the store has already let go; finishing the
    // move must not bring them back or repeat the rest.
    profile.store().SetString("review_questions_1", ReviewQuestions{old}.ToJson());
    EXPECT_EQ(Stored(), stored) << "moved twice (cut short), still no duplicate";
}

TEST_F(ReviewListTest, AnUnreadableOldDocumentIsKeptAsideAndTheListStartsEmpty) {
    profile.store().SetString("review_questions_1", "{\"listQuestions\": [1, 2");
    EXPECT_EQ(Stored(), List{});
    // The text is kept byte for byte under a key of its own; with the old key gone, the second
    // load below has nothing to report.
    EXPECT_EQ(profile.store().GetString("review_questions_1.unreadable", ""), "{\"listQuestions\": [1, 2");
    EXPECT_FALSE(profile.store().HasKey("review_questions_1"));
    ASSERT_EQ(profile.log->Errors().size(), 1u);
    EXPECT_EQ(Stored(), List{});
    EXPECT_EQ(profile.log->Errors().size(), 1u) << "said once";
}

TEST_F(ReviewListTest, DamagedCountersAndEntriesCostABoundedLoad) {
    // The range is the first number and the one after the last, so the newest entry here is
    // 1999999999. Trying each number from 0 would take two billion lookups; the load must reach
    // that entry without them and skip the garbage beside it.
    profile.store().SetString("review_questions_1.range", "0 2000000000");
    profile.store().SetString("review_questions_1.1999999999", R"({"num":4,"index":1,"yourAnswer":2})");
    profile.store().SetString("review_questions_1.1999999998", "garbage");
    EXPECT_EQ(Stored(), (List{{4, 1, 2}}));
    EXPECT_EQ(profile.store().GetString("review_questions_1.range", ""), "0 1")
        << "renumbered far from an overflow";
    // An end before the start, a negative start, no number, one number too many, and empty text.
    // An entry from earlier is still stored in each round, yet the list must load empty, and
    // Record must then write a readable range again.
    for (const char* damaged : {"7 -3", "-1 4", "x", "1 2 3", ""}) {
        profile.store().SetString("review_questions_1.range", damaged);
        ReviewList list = ReviewList::Load(1);
        EXPECT_TRUE(list.empty()) << damaged;
        list.Record({5, 5, 5});
        EXPECT_EQ(Stored(), (List{{5, 5, 5}})) << damaged;
    }
}

TEST_F(ReviewListTest, AListNeverLoadedLoadsTheCurrentLanguageFirst) {
    ReviewList::Load(1).Record({1, 1, 1});
    // Has no language yet: the first Record loads the current one, here 1, so the new entry lands
    // after the stored one instead of starting over.
    ReviewList list;
    list.Record({2, 2, 2});
    EXPECT_EQ(Stored(), (List{{1, 1, 1}, {2, 2, 2}}));
}

}  // namespace
}  // namespace quiz
