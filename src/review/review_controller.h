#pragma once
// The review screen (scene 2): the questions the player once answered wrongly, in the current language.
// The list shows them twenty rows at a time behind "load more", each with a delete button; the replay
// shuffles them and shows them one card at a time, where a right answer drops the question from the store
// for good and a wrong one keeps it with the new answer. No coins, no experience, no countdown. An empty
// store shows a friendly panel instead of the list. Every change is stored at once.
//
// A stored entry that no longer names a question (its file changed or shrank) is dropped from the list and
// the store when the screen starts, with one log line. Entries of a file that cannot be read at all (a
// missing data folder) are only left off the list and kept.
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/widgets.h"
#include "questions/question.h"
#include "review/question_card.h"
#include "review/question_item.h"
#include "review/review_list.h"
#include "ui/scroll_list.h"

namespace quiz {

class ReviewController : public engine::Behaviour {
  public:
    static constexpr int LOADMAX = 20;
    static ReviewController* instance;

    // Make a row at the end of the list's content, and a card in the replay area (set by the builder).
    std::function<QuestionItem&(engine::Node& content)> rowTemplate;
    std::function<QuestionCard&(engine::Node& gameObj)> cardTemplate;
    // The rows' scrolling list; its content holds the rows, then the load-more control.
    ScrollList* scrollRect = nullptr;
    engine::Node* emptyObj = nullptr;
    engine::Node* listQuestionObj = nullptr;
    engine::Node* gameObj = nullptr;
    engine::Node* nextButton = nullptr;
    engine::Node* exitButton = nullptr;
    engine::Node* loadmoreObj = nullptr;
    // "Questions to review: n" above the list, and "Question i of n" above a card; optional.
    engine::Text* countText = nullptr;
    engine::Text* progressText = nullptr;

    // The stored entries resolved to their questions, position for position.
    std::vector<Question> listQuestions;
    std::vector<Question> shuffleQuestions;
    ReviewList listReviewQuestions;
    int playIndex = 0;
    QuestionCard* currentCard = nullptr;
    // The position of the last row made; -1 before any.
    int loadedIndex = -1;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnAppQuit() override;
    ~ReviewController() override;

    // --- the list ---
    void LoadListQuestions();
    void OnLoadMoreClick();
    void OnDeleteQuestion(QuestionItem& row);
    // The rows on the list, in list order.
    const std::vector<QuestionItem*>& rows() const { return rows_; }

    // --- the replay ---
    void OnPlayClick();
    QuestionCard& InitQuestionCard();
    void OnAnswerRight(const Question& q);
    void OnAnswerWrong(const Question& q, int yourAnswer);
    void OnNextClick();
    void OnExitClick();
    void ExitGame();
    void UpdateButtons();
    bool playing() const { return gameObj != nullptr && gameObj->activeSelf(); }

    // The back button and key: out of the replay to the list, else home.
    void OnBackClick();

  private:
    // Resolves the stored entries; those that name no question leave the store.
    void ResolveQuestions();
    // Takes entry i of the list out of the list and the store.
    void RemoveQuestion(std::size_t i);
    void RemoveStored(std::size_t storePosition);
    // The position of `q` in listQuestions; -1 when it is no longer there.
    int PositionOf(const Question& q) const;
    // The empty panel or the list, by whether any question is left.
    void ShowListOrEmpty();
    void Refresh();
    std::vector<QuestionItem*> rows_;
    // Where entry i of listQuestions stands in the store: entries of files that cannot be read now are
    // kept there without a place on the list.
    std::vector<std::size_t> storeIndex_;
};

}  // namespace quiz
