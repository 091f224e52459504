/*
 * Runs the review screen: loads the stored wrong answers, resolves them to questions, fills a
 * paged list of rows and replays the questions as cards. Three sequences must stay in step:
 * listQuestions and storeIndex_ run position for position, and rows_ covers their first
 * loadedIndex + 1 entries. Deleting a row and answering a card right both end in RemoveQuestion,
 * which takes the entry from the list and the store together. Cards report through callbacks that
 * find the question again by its numbers, because the replay shuffles a copy. gameObj being active
 * is what marks a running replay.
 */
#include "review/review_controller.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/tween.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "questions/utils.h"
#include "records/prefs.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/dialog.h"
#include "ui/dialog_controller.h"
#include "ui/phrases.h"

namespace quiz {
namespace {

// The question files of a language, 1 to 15.
constexpr int kQuestionFiles = 15;
// How far a card slides out and in, and how long it takes.
constexpr float kSlide = 1500;
constexpr double kSlideSeconds = 0.3;
// Stale references named in the log line, at most.
constexpr int kNamedStale = 5;

bool Same(const Question& a, const Question& b) {
    return a.questionNum == b.questionNum && a.questionIndex == b.questionIndex;
}

}  // namespace

ReviewController* ReviewController::instance = nullptr;

void ReviewController::Awake() {
    instance = this;
}

ReviewController::~ReviewController() {
    // A newer controller may already have set itself in Awake; only the one still registered
    // clears the pointer.
    if (instance == this) instance = nullptr;
}

// The order matters: ResolveQuestions reads the loaded store list, and the rows need the results
// of both. The closing Refresh covers an empty list, for which LoadListQuestions is not called.
void ReviewController::Start() {
    listReviewQuestions = ReviewList::Load(Prefs::LanguageIndex());
    ResolveQuestions();
    if (gameObj != nullptr) gameObj->SetActive(false);
    ShowListOrEmpty();
    if (!listQuestions.empty()) LoadListQuestions();
    Refresh();
}

void ReviewController::ResolveQuestions() {
    listQuestions.clear();
    storeIndex_.clear();
    std::vector<std::size_t> stale;
    std::string named;
    int unreadable = 0;
    for (std::size_t i = 0; i < listReviewQuestions.size(); ++i) {
        const ReviewQuestion& entry = listReviewQuestions[i];
        bool file = entry.num >= 1 && entry.num <= kQuestionFiles;
        // A file without a single record is missing or unreadable here (a data folder gone astray), not
        // shorter: its entries wait in the store for a start that can read it.
        if (file && Utils::GetTotalQuestion(entry.num) == 0) {
            ++unreadable;
            continue;
        }
        std::optional<Question> q = file ? Utils::GetQuestion(entry.num, entry.index) : std::nullopt;
        if (q) {
            listQuestions.push_back(*q);
            storeIndex_.push_back(i);
            continue;
        }
        // Runs before the push_back below, so stale.empty() marks the first name, which gets no
        // comma. With seven stale entries, five are named and ", ..." follows.
        if (stale.size() < kNamedStale) {
            named +=
                (stale.empty() ? "" : ", ") + std::to_string(entry.num) + "_" + std::to_string(entry.index);
        }
        stale.push_back(i);
    }
    if (unreadable > 0) {
        platform::LogError("review list " + Prefs::GetLanguage() + ": " + std::to_string(unreadable) +
                           " stored entries belong to question files that cannot be read; kept for later");
    }
    if (stale.empty()) return;
    // From the last, so that the positions still to go stay where they are.
    for (auto it = stale.rbegin(); it != stale.rend(); ++it) RemoveStored(*it);
    if (stale.size() > kNamedStale) named += ", ...";
    platform::LogError("review list " + Prefs::GetLanguage() + ": " + std::to_string(stale.size()) +
                       " stored entries name no question of the current files (" + named +
                       "); dropped from the list");
}

// Every storeIndex_ value behind the removed position moves down one, as the store entries do.
// With storeIndex_ {0, 2, 4}, removing stored entry 3 gives {0, 2, 3}, and removing 1 after that
// gives {0, 1, 2}.
void ReviewController::RemoveStored(std::size_t storePosition) {
    listReviewQuestions.Remove(storePosition);
    for (std::size_t& at : storeIndex_) {
        if (at > storePosition) --at;
    }
}

// The store position is read before storeIndex_ loses entry i. `i` must be below
// listQuestions.size(), and the caller keeps rows_ and loadedIndex in step.
void ReviewController::RemoveQuestion(std::size_t i) {
    std::size_t stored = storeIndex_[i];
    listQuestions.erase(listQuestions.begin() + static_cast<std::ptrdiff_t>(i));
    storeIndex_.erase(storeIndex_.begin() + static_cast<std::ptrdiff_t>(i));
    RemoveStored(stored);
}

void ReviewController::Update(float /*dt*/) {
    bool dialogOpen = DialogController::instance != nullptr && DialogController::instance->IsDialogShowing();
    // While a dialog shows, the key is ignored here, so one press cannot also leave the replay or
    // the screen beneath it.
    if (engine::Engine::Get().input().backKeyDown() && !dialogOpen) OnBackClick();
}

void ReviewController::OnAppQuit() {
    if (currentCard != nullptr) currentCard->FinishAnswer();
}

// Scans from the front, so a question that is listed twice gives its earlier entry.
int ReviewController::PositionOf(const Question& q) const {
    for (std::size_t i = 0; i < listQuestions.size(); ++i) {
        if (Same(listQuestions[i], q)) return static_cast<int>(i);
    }
    return -1;
}

void ReviewController::ShowListOrEmpty() {
    bool empty = listQuestions.empty();
    if (emptyObj != nullptr) emptyObj->SetActive(empty);
    if (listQuestionObj != nullptr) listQuestionObj->SetActive(!empty);
}

// The rows' names follow their places, and what is left to load decides the load-more control.
void ReviewController::Refresh() {
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->node().SetName("reviewRow" + std::to_string(i));
    if (loadmoreObj != nullptr) {
        // True while an entry lies beyond the last row: with 45 entries, loadedIndex 39 shows the
        // control and 44 hides it. An empty list compares -1 with -1 and hides it too.
        loadmoreObj->SetActive(loadedIndex < static_cast<int>(listQuestions.size()) - 1);
        // New rows are added behind the control, so it has to move to the end again after each
        // page.
        loadmoreObj->SetAsLastSibling();
    }
    if (countText != nullptr)
        countText->SetText(TranslateFormat("ReviewCount", {std::to_string(listQuestions.size())}));
    if (scrollRect != nullptr) scrollRect->Layout();
}

// --- the list ---

void ReviewController::LoadListQuestions() {
    if (scrollRect == nullptr || scrollRect->content == nullptr || !rowTemplate) return;
    int start = loadedIndex;
    int n = static_cast<int>(listQuestions.size());
    int made = 0;
    // Makes at most LOADMAX rows, starting behind the last one made. With 45 entries, successive
    // calls make rows 0 to 19, 20 to 39 and 40 to 44.
    for (int k = 0; k < LOADMAX && start + 1 + k < n; ++k) {
        int position = start + 1 + k;
        auto at = static_cast<std::size_t>(position);
        QuestionItem& row = rowTemplate(*scrollRect->content);
        row.question = listQuestions[at];
        row.reviewQuestion = listReviewQuestions[storeIndex_[at]];
        row.onDelete = [this](QuestionItem& item) { OnDeleteQuestion(item); };
        row.Fill();
        rows_.push_back(&row);
        ++made;
    }
    loadedIndex = start + made;
    Refresh();
}

void ReviewController::OnLoadMoreClick() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    LoadListQuestions();
}

// The row itself says which entry goes: the list may hold the same question twice.
void ReviewController::OnDeleteQuestion(QuestionItem& row) {
    auto it = std::find(rows_.begin(), rows_.end(), &row);
    if (it == rows_.end()) return;
    // rows_ is a prefix of listQuestions, so the row's place there is also the question's position
    // in the list.
    auto i = static_cast<std::size_t>(it - rows_.begin());
    rows_.erase(it);
    RemoveQuestion(i);
    --loadedIndex;
    if (listQuestions.empty()) ShowListOrEmpty();
    Refresh();
}

// --- the replay ---

void ReviewController::OnPlayClick() {
    if (listQuestions.empty() || playing()) return;
    // A copy, because right answers take questions out of listQuestions while the replay still
    // steps through the full set.
    shuffleQuestions = listQuestions;
    IListExtensions::Shuffle(shuffleQuestions);
    if (listQuestionObj != nullptr) listQuestionObj->SetActive(false);
    if (emptyObj != nullptr) emptyObj->SetActive(false);
    if (gameObj != nullptr) gameObj->SetActive(true);
    playIndex = 0;
    currentCard = &InitQuestionCard();
    UpdateButtons();
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    CUtils::ShowBannerAd();
    CUtils::ShowInterstitialAd();
    platform::LogEvent("Review_Replay", {{"language", Prefs::GetLanguage()}});
}

// Builds the card for the current playIndex, which must be below shuffleQuestions.size(); gameObj
// and cardTemplate must be set.
QuestionCard& ReviewController::InitQuestionCard() {
    QuestionCard& card = cardTemplate(*gameObj);
    // First among the replay's children: a card sliding in is found before the one sliding out.
    card.node().SetSiblingIndex(0);
    card.question = shuffleQuestions[static_cast<std::size_t>(playIndex)];
    card.onAnswerRight = [this](const Question& q) { OnAnswerRight(q); };
    card.onAnswerWrong = [this](const Question& q, int yourAnswer) { OnAnswerWrong(q, yourAnswer); };
    card.Fill();
    return card;
}

void ReviewController::OnAnswerRight(const Question& q) {
    int i = PositionOf(q);
    if (i < 0) return;  // the same question twice in the replay, already mastered
    auto at = static_cast<std::size_t>(i);
    // Only loaded entries have a row. With 45 entries and 20 rows, mastering position 5 leaves 19
    // rows and loadedIndex 18, while mastering position 30 leaves both as they are.
    if (at < rows_.size()) {
        rows_[at]->node().SetActive(false);
        rows_[at]->node().Destroy();
        rows_.erase(rows_.begin() + i);
        --loadedIndex;
    }
    RemoveQuestion(at);
    Refresh();
}

void ReviewController::OnAnswerWrong(const Question& q, int yourAnswer) {
    int i = PositionOf(q);
    if (i < 0) return;
    auto at = static_cast<std::size_t>(i);
    ReviewQuestion entry = listReviewQuestions[storeIndex_[at]];
    entry.yourAnswer = yourAnswer;
    listReviewQuestions.Update(storeIndex_[at], entry);
    // An entry not yet loaded has no row; LoadListQuestions reads the stored answer when it makes
    // one.
    if (at < rows_.size()) {
        rows_[at]->reviewQuestion = entry;
        rows_[at]->UpdateWrongText();
    }
}

void ReviewController::OnNextClick() {
    if (!playing() || currentCard == nullptr || playIndex + 1 >= static_cast<int>(shuffleQuestions.size()))
        return;
    currentCard->FinishAnswer();
    ++playIndex;
    QuestionCard* old = currentCard;
    currentCard = &InitQuestionCard();
    engine::Node& in = currentCard->node();
    in.SetLocalX(kSlide);
    engine::Node& out = old->node();
    // The card going out takes no more presses.
    if (auto* group = out.Get<engine::CanvasGroup>()) group->interactable = false;
    // `out` is a reference, so the capture names the node itself and not a local that is gone when
    // the slide ends.
    engine::Tween::MoveLocalX(out, -kSlide, kSlideSeconds).OnComplete([&out] { out.Destroy(); });
    engine::Tween::MoveLocalX(in, 0, kSlideSeconds);
    UpdateButtons();
    Sound::PlayButton(Sound::Button::Default, 0.5f);
}

void ReviewController::OnExitClick() {
    if (!playing()) return;
    ExitGame();
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    CUtils::CloseBannerAd();
}

void ReviewController::ExitGame() {
    if (gameObj != nullptr) {
        // The cards still on screen (one, or two while one slides) go.
        for (const auto& child : gameObj->children()) {
            if (child->Get<QuestionCard>() == nullptr) continue;
            child->Get<QuestionCard>()->FinishAnswer();
            child->SetActive(false);
            child->Destroy();
        }
        gameObj->SetActive(false);
    }
    // Cleared so that OnAppQuit and OnNextClick do not reach a destroyed card.
    currentCard = nullptr;
    // Right answers during the replay shrink the list without switching panels, so the choice
    // between list and empty panel is made here, after the cards have finished.
    ShowListOrEmpty();
    Refresh();
}

void ReviewController::UpdateButtons() {
    int count = static_cast<int>(shuffleQuestions.size());
    // One of the two shows at a time: with three cards, next for playIndex 0 and 1, exit for 2.
    if (nextButton != nullptr) nextButton->SetActive(playIndex < count - 1);
    if (exitButton != nullptr) exitButton->SetActive(playIndex >= count - 1);
    if (progressText != nullptr) {
        progressText->SetText(
            TranslateFormat("ReviewProgress", {std::to_string(playIndex + 1), std::to_string(count)}));
    }
}

void ReviewController::OnBackClick() {
    if (playing()) {
        OnExitClick();
        return;
    }
    CUtils::LoadScene(HOME_SCENE, false);
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
}

}  // namespace quiz
