// The review screen as the game builds it, on a fresh profile with small question files: the list in pages
// of twenty with deletion, the replay and what it stores, the empty panel, stale entries, and each
// language's own list.
#include "review/review_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/headless.h"
#include "engine/engine.h"
#include "platform/desktop/json_localization.h"
#include "questions/game_state.h"
#include "questions/utils.h"
#include "records/prefs.h"
#include "review/review_list.h"
#include "support/profile_harness.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"
#include "ui/phrases.h"
#include "ui/scene_index.h"

namespace quiz {
namespace {

using List = std::vector<ReviewQuestion>;

// Record k of every file asks "File n question k" and its right answer is (k % 4) + 1.
std::string Records(int file, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += "File " + std::to_string(file) + " question " + std::to_string(k) + "\n";
        for (int a = 1; a <= 4; ++a) text += "Answer " + std::to_string(a) + "\n";
        text += std::to_string(k % 4 + 1) + "\n";
    }
    return text;
}

int RightButton(int k) {
    return k % 4;
}

class ReviewScreenTest : public ::testing::Test {
  protected:
    ReviewScreenTest() {
        GameState::Clear();
        for (int file = 1; file <= 15; ++file)
            profile.resources->files[Utils::QuestionResource("English", file)] = Records(file, 60);
        std::ifstream phrases(std::string(QL_TEST_DATA_DIR) + "/i18n/English.json");
        profile.resources->files["i18n/English.json"] =
            std::string(std::istreambuf_iterator<char>(phrases), {});
        platform::Services().localization = std::make_shared<platform::desktop::JsonLocalization>();
        InstallPhraseResolver();
        Prefs::SetLanguageIndex(1);
        Sound::listener() = [this](std::string_view name, float) { sounds.emplace_back(name); };
        services.SetPersistent(true);
        services.Add<DialogController>();
        engine.scenes().Register(REVIEW_SCENE, app::BuildReviewScene);
        engine.scenes().Register(HOME_SCENE, [this](engine::Node& root) {
            root.AddChild("homeScreen");
            ++homeLoads;
        });
    }
    ~ReviewScreenTest() override {
        Sound::listener() = nullptr;
        engine::Text::PhraseResolver() = nullptr;
        GameState::Clear();
    }

    // `count` entries on file 2, records 0, 1, 2 …, each answered with the answer after the right one.
    static List Entries(int count, int file = 2) {
        List list;
        for (int k = 0; k < count; ++k) list.push_back({file, k, (RightButton(k) + 1) % 4 + 1});
        return list;
    }
    static void Store(const List& entries, int language = 1) {
        ReviewList list = ReviewList::Load(language);
        for (const ReviewQuestion& q : entries) list.Record(q);
    }
    static List Stored(int language = 1) { return ReviewList::Load(language).questions(); }

    void Open() {
        engine.scenes().Load(REVIEW_SCENE);
        driver.Frame();
        driver.Frame();
    }
    ReviewController& c() { return *ReviewController::instance; }
    bool Shown(std::string_view path) { return driver.Find(path) != nullptr; }
    std::string Text(std::string_view path) {
        engine::Node* node = driver.Find(path);
        auto* text = node != nullptr ? node->GetInChildren<engine::Text>() : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }
    bool Click(std::string_view path) {
        std::string error;
        bool ok = driver.Click(path, error);
        if (!ok) ADD_FAILURE() << "click " << path << ": " << error;
        return ok;
    }
    // Scrolls the list so that `node` stands in view, as a player's drag would.
    void ScrollTo(std::string_view name) {
        engine::Node* node = driver.Find(name);
        ASSERT_NE(node, nullptr) << name;
        c().scrollRect->SetOffset(node->localY());
    }
    void LoadMore() {
        ScrollTo("loadmoreObj");
        Click("loadMoreButton");
    }
    void Delete(int row) {
        std::string name = "reviewRow" + std::to_string(row);
        ScrollTo(name);
        Click(name + "/deleteButton");
        driver.Frame();
    }
    std::vector<std::string> ReviewErrors() {
        std::vector<std::string> lines;
        for (const std::string& line : profile.log->Errors()) {
            if (line.starts_with("review list")) lines.push_back(line);
        }
        return lines;
    }
    int Rows() { return static_cast<int>(c().rows().size()); }
    // The card on screen: its question's record number.
    int CardRecord() { return c().currentCard->question.questionIndex; }
    void AnswerCard(bool right) {
        int k = CardRecord();
        Click("reviewAnswerButtons" + std::to_string(right ? RightButton(k) : (RightButton(k) + 1) % 4));
        driver.Advance(QuestionCard::kJudgeDelay + 0.01);
    }

    support::ProfileHarness profile;
    engine::Engine engine;
    app::HeadlessDriver driver{engine, nullptr};
    engine::Node& services = engine.root().AddChild("Services");
    std::vector<std::string> sounds;
    int homeLoads = 0;
};

struct PagingCase {
    int stored;
    std::vector<int> rowsAfterEachPage;  // first page, then each load-more click
};

TEST_F(ReviewScreenTest, TheListComesTwentyRowsAtATimeBehindLoadMore) {
    const PagingCase cases[] = {
        {0, {0}}, {1, {1}}, {20, {20}}, {21, {20, 21}}, {41, {20, 40, 41}},
    };
    for (const PagingCase& p : cases) {
        SCOPED_TRACE(std::to_string(p.stored) + " stored");
        profile.store().DeleteAll();
        Store(Entries(p.stored));
        Open();
        EXPECT_EQ(Shown("emptyObj"), p.stored == 0);
        EXPECT_EQ(Shown("listQuestionObj"), p.stored > 0);
        for (std::size_t page = 0; page < p.rowsAfterEachPage.size(); ++page) {
            if (page > 0) LoadMore();
            EXPECT_EQ(Rows(), p.rowsAfterEachPage[page]) << "page " << page;
            EXPECT_EQ(c().loadedIndex, p.rowsAfterEachPage[page] - 1);
            EXPECT_EQ(Shown("loadMoreButton"), page + 1 < p.rowsAfterEachPage.size()) << "page " << page;
        }
        if (p.stored == 0) continue;
        // Rows in list order, named by their place, each with its question, right answer and the answer given.
        int last = p.rowsAfterEachPage.back() - 1;
        EXPECT_EQ(Text("reviewRow0/questionText"), "File 2 question 0");
        EXPECT_EQ(Text("reviewRow0/correctText"), "Answer 1");
        EXPECT_EQ(Text("reviewRow0/wrongText"), "Answer 2");
        EXPECT_EQ(Text("reviewRow" + std::to_string(last) + "/questionText"),
                  "File 2 question " + std::to_string(last));
        EXPECT_EQ(Text("countText"), "Questions to review: " + std::to_string(p.stored));
    }
}

TEST_F(ReviewScreenTest, DeletingARowOnAnyPageTakesItsEntryOutOfTheStore) {
    Store(Entries(41));
    Open();
    Delete(2);  // before loading more: one row fewer, and load-more still brings exactly the rest
    EXPECT_EQ(c().loadedIndex, 18);
    LoadMore();
    EXPECT_EQ(Rows(), 39);
    LoadMore();
    EXPECT_EQ(Rows(), 40);
    EXPECT_FALSE(Shown("loadMoreButton"));
    Delete(25);  // record 26: on the second page
    Delete(38);  // record 40: the last one, on the third page
    List expected = Entries(41);
    for (int k : {40, 26, 2}) expected.erase(expected.begin() + k);
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Rows(), 38);
    EXPECT_EQ(Text("reviewRow25/questionText"), "File 2 question 27") << "the rows are named by their places";
    EXPECT_EQ(Text("countText"), "Questions to review: 38");

    // The same question twice in the list: the row pressed is the entry that goes.
    profile.store().DeleteAll();
    Store({{3, 1, 2}, {3, 2, 2}, {3, 1, 4}});
    Open();
    Delete(2);
    EXPECT_EQ(Stored(), (List{{3, 1, 2}, {3, 2, 2}}));

    // The last row deleted leaves the friendly panel.
    Delete(1);
    Delete(0);
    EXPECT_EQ(Stored(), List{});
    EXPECT_TRUE(Shown("emptyObj"));
    EXPECT_FALSE(Shown("listQuestionObj"));
    EXPECT_EQ(Text("emptyTitle"), "Nothing to review");
}

TEST_F(ReviewScreenTest, TheReplayDropsWhatIsAnsweredRightAndKeepsTheNewWrongAnswer) {
    Store(Entries(3));
    Open();
    ASSERT_TRUE(Click("playButton"));
    ASSERT_TRUE(Shown("reviewPlay"));
    EXPECT_FALSE(Shown("listQuestionObj"));
    EXPECT_TRUE(Shown("nextButton"));
    EXPECT_FALSE(Shown("exitButton"));
    EXPECT_EQ(Text("progressText"), "Question 1 of 3");

    // First card: wrong. The entry stays with the new answer, and its row says so.
    int wrong = CardRecord();
    EXPECT_EQ(Text("reviewPlay/questionCard/questionPanel/questionText"),
              "File 2 question " + std::to_string(wrong));
    AnswerCard(false);
    int given = (RightButton(wrong) + 1) % 4 + 1;
    EXPECT_EQ(Stored()[static_cast<std::size_t>(wrong)].yourAnswer, given);
    EXPECT_EQ(c().rows()[static_cast<std::size_t>(wrong)]->wrongText->text(),
              "Answer " + std::to_string(given));
    // A second press on an answered card does nothing.
    Click("reviewAnswerButtons" + std::to_string(RightButton(wrong)));
    driver.Advance(1);
    EXPECT_EQ(Stored().size(), 3u);

    // Second card: skipped, and stays as it was.
    Click("nextButton");
    driver.Advance(0.4);
    int skipped = CardRecord();
    Click("nextButton");
    driver.Advance(0.4);
    EXPECT_FALSE(Shown("nextButton"));
    EXPECT_TRUE(Shown("exitButton"));

    // Last card: right, and gone from the store at once; the list shows what is left on Exit.
    int right = CardRecord();
    AnswerCard(true);
    List stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    for (const ReviewQuestion& q : stored) EXPECT_NE(q.index, right);
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [&](const ReviewQuestion& q) {
        return q.index == skipped && q.yourAnswer != given;
    }));
    Click("exitButton");
    EXPECT_FALSE(Shown("reviewPlay"));
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Text("countText"), "Questions to review: 2");
}

TEST_F(ReviewScreenTest, EveryCardAnsweredRightLeavesAnEmptyStoreAndTheEmptyPanel) {
    Store(Entries(2));
    Open();
    Click("playButton");
    AnswerCard(true);
    Click("nextButton");
    driver.Advance(0.4);
    AnswerCard(true);
    Click("exitButton");
    EXPECT_EQ(Stored(), List{});
    EXPECT_TRUE(Shown("emptyObj"));
    EXPECT_FALSE(Shown("playButton")) << "no replay of nothing";
    EXPECT_EQ(sounds.back(), "Button2");
}

TEST_F(ReviewScreenTest, AnAnswerStillBeingJudgedCountsWhenTheCardIsLeftAtOnce) {
    Store(Entries(2));
    Open();
    Click("playButton");
    int k = CardRecord();
    Click("reviewAnswerButtons" + std::to_string(RightButton(k)));
    Click("nextButton");  // within the half second
    driver.Advance(1);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_NE(Stored()[0].index, k);
}

TEST_F(ReviewScreenTest, AQuestionMasteredBeyondTheLoadedRowsLeavesTheRowsAsTheyAre) {
    Store(Entries(25));
    Open();
    Click("playButton");
    // Through the cards to record 22, which has no row yet.
    while (CardRecord() != 22) {
        Click("nextButton");
        driver.Advance(0.4);
    }
    AnswerCard(true);
    EXPECT_EQ(Rows(), 20);
    EXPECT_EQ(c().loadedIndex, 19);
    EXPECT_EQ(Stored().size(), 24u);
    c().OnExitClick();
    LoadMore();
    EXPECT_EQ(Rows(), 24);
    EXPECT_EQ(Text("reviewRow22/questionText"), "File 2 question 23");
}

TEST_F(ReviewScreenTest, AnEntryThatNamesNoQuestionIsDroppedWithOneLogLine) {
    // File 3 has 60 records; 0 and 99 name no file at all.
    Store({{3, 5, 1}, {3, 60, 2}, {0, 1, 1}, {99, 0, 3}, {3, 6, 4}});
    Open();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Text("reviewRow1/questionText"), "File 3 question 6");
    EXPECT_EQ(Stored(), (List{{3, 5, 1}, {3, 6, 4}}));
    ASSERT_EQ(ReviewErrors().size(), 1u) << ::testing::PrintToString(profile.log->Errors());
    EXPECT_NE(ReviewErrors()[0].find("3 stored entries"), std::string::npos) << ReviewErrors()[0];
    Open();
    EXPECT_EQ(ReviewErrors().size(), 1u) << "dropped for good";

    // Only stale entries: the empty panel, not blank rows.
    profile.store().DeleteAll();
    Store({{3, 500, 1}});
    Open();
    EXPECT_TRUE(Shown("emptyObj"));
}

TEST_F(ReviewScreenTest, EntriesOfAFileThatCannotBeReadWaitInTheStore) {
    profile.resources->files.erase(Utils::QuestionResource("English", 5));
    Store({{5, 1, 1}, {3, 1, 2}, {5, 2, 3}, {3, 2, 1}});
    Open();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Text("reviewRow0/questionText"), "File 3 question 1");
    Delete(0);
    // The replay's answers reach the entries they are about, past the ones kept aside.
    Click("playButton");
    AnswerCard(false);
    EXPECT_EQ(Stored(), (List{{5, 1, 1}, {5, 2, 3}, {3, 2, 4}}));
    ASSERT_EQ(ReviewErrors().size(), 1u);
    EXPECT_NE(ReviewErrors()[0].find("cannot be read; kept"), std::string::npos) << ReviewErrors()[0];
}

TEST_F(ReviewScreenTest, EachLanguageShowsItsOwnListAndLeavesTheOthersAlone) {
    Store(Entries(3), 1);
    Store({{4, 7, 2}}, 2);  // French, drawn from the English files while it has none of its own
    Prefs::SetLanguageIndex(2);
    Open();
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Text("reviewRow0/questionText"), "File 4 question 7");
    Delete(0);
    EXPECT_EQ(Stored(2), List{});
    Prefs::SetLanguageIndex(1);
    GameState::Clear();
    Open();
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(Stored(1), Entries(3));
}

TEST_F(ReviewScreenTest, BackLeavesTheReplayForTheListThenGoesHome) {
    Store(Entries(1));
    Open();
    Click("playButton");
    EXPECT_TRUE(Shown("exitButton")) << "a replay of one question shows Exit at once";
    EXPECT_FALSE(Shown("nextButton"));
    driver.Back();
    EXPECT_FALSE(Shown("reviewPlay"));
    EXPECT_TRUE(Shown("listQuestionObj"));
    EXPECT_EQ(homeLoads, 0);
    driver.Back();
    driver.Frame();
    EXPECT_EQ(homeLoads, 1);
}

}  // namespace
}  // namespace quiz
