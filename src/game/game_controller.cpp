#include "game/game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "economy/bet_utils.h"
#include "economy/currency_controller.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "game/continue_dialog.h"
#include "game/end_game_dialog.h"
#include "game/leave_game_dialog.h"
#include "game/question_button.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "questions/utils.h"
#include "records/prefs.h"
#include "records/statistics.h"
#include "records/user_level.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"
#include "ui/fade_canvas_group.h"
#include "ui/phrases.h"
#include "ui/timer.h"

namespace quiz {

GameController* GameController::instance = nullptr;

namespace {

using engine::Color;
namespace Tween = engine::Tween;

// Counters grow by whole games and coins; a hand-edited store near the limit must not wrap around.
int SaturatingAdd(int a, int b) {
    std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

std::string Trim(const std::string& s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t begin = 0, end = s.size();
    while (begin < end && space(s[begin])) ++begin;
    while (end > begin && space(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

engine::Node* FirstChild(engine::Node* node) {
    if (node == nullptr || node->children().empty()) return nullptr;
    return node->children().front().get();
}

void SetText(engine::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

void SetButtonInteractable(engine::Node* node, bool on) {
    if (node == nullptr) return;
    if (auto* button = node->Get<engine::Button>()) button->SetInteractable(on);
}

DialogController* Dialogs() {
    if (DialogController::instance == nullptr) platform::LogError("play screen: no dialog controller");
    return DialogController::instance;
}

template <class T>
T* DialogOf(DialogType type) {
    DialogController* dialogs = Dialogs();
    T* dialog = dialogs != nullptr ? dialogs->GetDialog<T>(type) : nullptr;
    if (dialogs != nullptr && dialog == nullptr) {
        platform::LogError("play screen: no " + std::string(DialogTypeName(type)) + " dialog");
    }
    return dialog;
}

void Show(Dialog* dialog, DialogShow mode) {
    if (dialog != nullptr && DialogController::instance != nullptr)
        DialogController::instance->ShowDialog(dialog, mode);
}

platform::AnalyticsParams Language() {
    return {{"language", Prefs::GetLanguage()}};
}

}  // namespace

// --- life of the screen ---

void GameController::SetScreenData(const PlayScreenData& data) {
    awardForQuestion = data.awardForQuestion;
    questionTimer = data.questionTimer;
    autoLoadNextQuestion = data.autoLoadNextQuestion;
    finishQuestionColor = data.finishQuestionColor;
    circleTimerFromColor = data.circleTimerFromColor;
    circleTimerToColor = data.circleTimerToColor;
    currentLevelButtonSprite = data.currentLevelButtonSprite;
    normalLevelButtonSprite = data.normalLevelButtonSprite;
    rightAnswerButtonSprite = data.rightAnswerButtonSprite;
    wrongAnswerButtonSprite = data.wrongAnswerButtonSprite;
    normalAnswerButtonSprite = data.normalAnswerButtonSprite;
    selectAnswerButtonSprite = data.selectAnswerButtonSprite;
    mcOn = data.mcOn;
    mcOff = data.mcOff;
}

void GameController::Awake() {
    instance = this;
}

GameController::~GameController() {
    if (instance == this) instance = nullptr;
}

void GameController::Start() {
    // The speech service starts here once the host's voice is wired in.
    LoadReviewQuestions();
    // The first game begins before the voices are loaded.
    Schedule(1.0, [this] { LoadVoices(); });
    StartNewGame();
}

void GameController::Update(float /*dt*/) {
    auto& engine = engine::Engine::Get();
    DialogController* dialogs = DialogController::instance;
    if (engine.input().backKeyDown() && (dialogs == nullptr || !dialogs->IsDialogShowing())) OnBackClick();
    // The host-voice switch is stored, not announced: the icon follows it while it can be seen.
    if (mcImage != nullptr && mcImage->node().activeInHierarchy())
        mcImage->SetSprite(Prefs::MCEnabled() ? mcOn : mcOff);
}

// --- a game ---

void GameController::StartNewGame() {
    LoadListQuestion();
    InitNewGame();
    GoListQuestionScreen();
    StartTask(AnimateListQuestionScreen());
    platform::LogEvent("New_Game", Language());
    Prefs::SetNumGames(SaturatingAdd(Prefs::NumGames(), 1));
}

void GameController::InitNewGame() {
    used5050 = false;
    currentQuestion = 1;
    for (engine::Node* support : {support5050, supportAudience, supportNewQuestion, supportExpert}) {
        SetInteractableSupportButton(support, true);
    }
    for (int rung = 1; rung <= PlayScreenData::kRungs; ++rung) SetButtonInteractable(RungButton(rung), true);
}

void GameController::GoMainScreen() {
    Music::Play(Music::Type::StartQuest);
    if (listQuestionScreen != nullptr) listQuestionScreen->SetActive(false);
    if (mainScreen != nullptr) mainScreen->SetActive(true);
    InitNewQuestion();
    loadQuestionTask = StartTask(AnimateLoadQuestion());
}

void GameController::InitNewQuestion() {
    isAnswerSelected = false;
    interactable = false;
    remainAnswerCount = 4;
    lastAnswerIndex = -1;
    isPaused = true;
    if (!used5050) SetInteractableSupportButton(support5050, true);

    SetText(timerText, std::to_string(questionTimer));
    if (timerProgress != nullptr) {
        timerProgress->SetFillAmount(1);
        timerProgress->SetColor(circleTimerFromColor);
    }

    StopTask(timerTask);
    StopTask(loadQuestionTask);
    StopTask(fillQuestionTask);

    for (int i = 0; i < 4; ++i) {
        engine::Node* button = answerButtons[i];
        if (button == nullptr) continue;
        SetButtonInteractable(button, false);
        if (auto* image = AnswerImage(i)) {
            image->SetColor(Color::White());
            image->SetSprite(normalAnswerButtonSprite);
            Tween::Kill(image);
        }
        // A slide still under way from a continue would hide the button of the new question.
        Tween::Kill(button);
        button->SetLocalX(0);
    }

    QuestionAward award = awardForQuestion[static_cast<std::size_t>(std::clamp(currentQuestion, 1, 15) - 1)];
    SetText(moneyText, "$" + Utils::NumToString(award.money));
    SetText(coinText, Utils::NumToString(GetCoin(award.baseCoin)));
    if (questionNumberText != nullptr) {
        questionNumberText->SetText(TranslateFormat("QuestionNumber", {std::to_string(currentQuestion)}));
    }

    platform::LogEvent("Question_" + Prefs::GetLanguage(),
                       {{"current_question", std::int64_t{currentQuestion}}});
}

engine::Task GameController::AnimateLoadQuestion() {
    for (engine::Node* button : answerButtons) {
        if (button != nullptr) button->SetActive(false);
    }
    if (!LoadQuestion()) co_return;
    co_await engine::Wait(1.0);
    for (int i = 0; i < 4; ++i) {
        if (engine::Node* button = answerButtons[i]) {
            button->SetActive(true);
            if (auto* fade = button->Get<FadeCanvasGroup>()) fade->Fade(0, 1, 0.4f);
        }
        if (engine::Text* caption = AnswerText(i)) ReadAnswer(i, caption->text());
        co_await engine::Wait(0.6);
    }
    SetAnswerButtonsInteractable(true);
    interactable = true;
    timerTask = StartTask(StartTimer());
}

bool GameController::LoadQuestion() {
    ResetAnswerButtons();
    std::optional<Question> drawn = Utils::GetQuestion(currentQuestion);
    if (!drawn) {
        // The rung's file has no usable record: end the game as if the player had left on this rung,
        // with the coins of the last rung answered right and the result dialog.
        platform::LogError("play screen: no question for rung " + std::to_string(currentQuestion) +
                           "; the game ends here");
        SetText(questionText, "");
        for (int i = 0; i < 4; ++i) SetText(AnswerText(i), "");
        isAnswerSelected = true;
        PayAndShowEndGame();
        return false;
    }
    question = std::move(*drawn);
    FillQuestion(question);
    Prefs::SetNumQuestions(SaturatingAdd(Prefs::NumQuestions(), 1));
    return true;
}

void GameController::ResetAnswerButtons() {
    for (engine::Node* button : answerButtons) {
        if (button == nullptr) continue;
        for (const char* child : {"ExpertIcon", "Percent"}) {
            if (engine::Node* node = button->Find(child)) node->SetActive(false);
        }
    }
}

void GameController::FillQuestion(const Question& q) {
    ReadQuestion();
    if (questionText != nullptr) fillQuestionTask = StartTask(AnimateFill(*questionText, q.question));
    for (int i = 0; i < 4; ++i) SetText(AnswerText(i), q.Answer(i));
}

// One more word every 0.06 s. Words are split at every single space, as the question files are written.
engine::Task GameController::AnimateFill(engine::Text& text, std::string content) {
    std::string shown;
    std::size_t start = 0;
    for (;;) {
        std::size_t space = content.find(' ', start);
        shown += content.substr(start, space == std::string::npos ? std::string::npos : space - start);
        shown += ' ';
        text.SetText(Trim(shown));
        co_await engine::Wait(0.06);
        if (space == std::string::npos) break;
        start = space + 1;
    }
}

void GameController::OnAnswerButtonClick(int index) {
    if (!interactable || index < 0 || index > 3) return;
    StopSpeaking();
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    interactable = false;
    if (answerButtons[index] != nullptr) AnimateSelectAnswerButton(*answerButtons[index]);
    Schedule(1.0, [this, index] { Judge(index); });
    isAnswerSelected = true;
}

void GameController::Judge(int index) {
    SetAnswerButtonsInteractable(false);
    engine::Node* chosen = answerButtons[index];
    if (question.correctAnswer == index + 1) {
        Sound::Play(Sound::Others::RightAnswer, 1);
        if (chosen != nullptr) AnimateRightAnswerButton(*chosen, [this] { AfterRightAnswer(); });
        Prefs::SetNumRightAnswers(SaturatingAdd(Prefs::NumRightAnswers(), 1));
        Prefs::SetNumCorrectAnswers(SaturatingAdd(Prefs::NumCorrectAnswers(), 1));
        return;
    }
    Music::Mute();
    Sound::Play(Sound::Others::WrongAnswer, 1);
    if (chosen != nullptr) AnimateWrongAnswerButton(*chosen);
    if (remainAnswerCount > 2) {
        ShowContinueDialog(false);
        lastAnswerIndex = index;
    } else {
        StopSpeaking();
        ShowSolutionAnswer();
    }
    UpdateReviewQuestions(index + 1);
    platform::LogEvent(
        "Wrong_Answers_" + Prefs::GetLanguage(),
        {{"name", std::to_string(question.questionNum) + "-" + std::to_string(question.questionIndex)}});
}

void GameController::AnimateSelectAnswerButton(engine::Node& tr) {
    if (auto* image = tr.Get<engine::Image>()) image->SetSprite(selectAnswerButtonSprite);
}

void GameController::AnimateWrongAnswerButton(engine::Node& tr) {
    if (auto* image = tr.Get<engine::Image>()) image->SetSprite(wrongAnswerButtonSprite);
}

// Two flashes: to alpha 0.7 and back, twice, after the image has settled; the completion runs 2.5 s on.
void GameController::AnimateRightAnswerButton(engine::Node& tr, std::function<void()> onComplete) {
    auto* image = tr.Get<engine::Image>();
    if (image == nullptr) {
        Schedule(2.5, std::move(onComplete));
        return;
    }
    image->SetSprite(rightAnswerButtonSprite);
    Tween::Color(*image, Color::White(), 0.5).SetEase(engine::Ease::Linear);
    Tween::Color(*image, Color::White(0.7f), 0.5)
        .SetEase(engine::Ease::Linear)
        .Loops(4, true)
        .Delay(0.5)
        .OnComplete(std::move(onComplete));
}

void GameController::AfterRightAnswer() {
    currentQuestion += 1;
    if (currentQuestion < 16) {
        GoListQuestionScreen();
    } else {
        int coins = GetCoin(GetQuestionAward().baseCoin);
        CurrencyController::CreditBalance(0, coins);
        Show(DialogOf<EndGameDialog>(DialogType::EndGame), DialogShow::REPLACE_CURRENT);
        Prefs::SetWinCoins(SaturatingAdd(Prefs::WinCoins(), coins));
        Music::Mute();
        Prefs::SetNumWins(SaturatingAdd(Prefs::NumWins(), 1));
        platform::LogEvent("Winner", Language());
    }
    interactable = true;
}

void GameController::ShowSolutionAnswer() {
    int correct = question.correctAnswer - 1;
    engine::Node* button = correct >= 0 && correct < 4 ? answerButtons[correct] : nullptr;
    auto pay = [this] { Schedule(0.5, [this] { PayAndShowEndGame(); }); };
    if (button == nullptr) {
        Schedule(2.5, pay);
        return;
    }
    AnimateRightAnswerButton(*button, pay);
}

void GameController::PayAndShowEndGame() {
    int coins = GetCoin(GetQuestionAward().baseCoin);
    CurrencyController::CreditBalance(0, coins);
    Prefs::SetWinCoins(SaturatingAdd(Prefs::WinCoins(), coins));
    Show(DialogOf<EndGameDialog>(DialogType::EndGame), DialogShow::REPLACE_CURRENT);
    interactable = true;
}

void GameController::EndGame() {
    StopSpeaking();
    ShowSolutionAnswer();
}

void GameController::ContinueGame() {
    SetInteractableSupportButton(support5050, false);
    interactable = true;
    isAnswerSelected = false;
    remainAnswerCount -= 1;
    engine::Node* sliding = nullptr;
    if (remainTime > Tenths() && lastAnswerIndex >= 0 && lastAnswerIndex < 4)
        sliding = answerButtons[lastAnswerIndex];
    if (sliding != nullptr) {
        float width = rootCanvas != nullptr ? rootCanvas->RectSize().x : engine::Engine::kLogicalWidth;
        Tween::MoveLocalX(*sliding, width, 0.3).OnComplete([sliding] { sliding->SetActive(false); });
    }
    // The answer on its way out is no longer one to choose.
    for (engine::Node* button : answerButtons) {
        if (button != nullptr && button->activeSelf() && button != sliding)
            SetButtonInteractable(button, true);
    }
    beginOutTime = std::trunc(CUtils::GetCurrentTime());
    timerTask = StartTask(StartTimer());
    Music::UnMute();
}

void GameController::OnBackClick() {
    bool onLadder = mainScreen == nullptr || !mainScreen->activeSelf();
    if (!onLadder && !interactable) return;
    StopSpeaking();
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    ConfirmExit();
}

void GameController::ConfirmExit() {
    auto* dialog = DialogOf<LeaveGameDialog>(DialogType::LeaveGame);
    if (dialog == nullptr) return;
    dialog->coinToReceive = GetCoin(GetQuestionAward().baseCoin);
    Show(dialog, DialogShow::REPLACE_CURRENT);
}

void GameController::LeaveGameClick(float delay) {
    StopAllTasks();
    StopSpeaking();
    UserLevel::AddXP(currentQuestion);
    UpdateStatisticBeforeLeaveGame();
    Schedule(delay, [] { CUtils::LoadScene(0, false); });
}

void GameController::GoHomeScreen() {
    CUtils::LoadScene(0, false);
}

void GameController::OpenReportDialog() {
    if (DialogController* dialogs = Dialogs())
        dialogs->ShowDialog(DialogType::Report, DialogShow::OVER_CURRENT);
}

// --- the countdown ---

engine::Task GameController::StartTimer() {
    isPaused = false;
    remainTime = Tenths::Seconds(questionTimer);
    SetText(timerText, remainTime.ToString());
    auto paused = [this] { return isPaused; };
    co_await engine::Wait(0.1);
    for (;;) {
        remainTime -= Tenths::FromTenths(1);
        UpdateTimeProgress();
        co_await engine::WaitWhile(paused);
        if (remainTime == Tenths()) {
            if (!isAnswerSelected) {
                isAnswerSelected = true;
                interactable = false;
                SetAnswerButtonsInteractable(false);
                ShowContinueDialog(true);
            }
            co_return;
        }
        if (isAnswerSelected) co_return;
        co_await engine::Wait(0.1);
    }
}

void GameController::UpdateTimeProgress() {
    if (remainTime < Tenths()) remainTime = Tenths();
    if (remainTime.IsWhole()) SetText(timerText, std::to_string(remainTime.WholeSeconds()));
    // Screen data keep the question time positive; a zero would leave the ring empty, not divide by it.
    double full = questionTimer > 0 ? questionTimer * 10.0 : 0;
    float fill = full > 0 ? static_cast<float>(remainTime.tenths() / full) : 0.0f;
    if (timerProgress != nullptr) {
        timerProgress->SetFillAmount(fill);
        timerProgress->SetColor(Color::Lerp(circleTimerToColor, circleTimerFromColor, fill));
    }
}

void GameController::ShowContinueDialog(bool timeUp) {
    Timer::Schedule(this, 1.0, [this, timeUp] {
        StopTask(timerTask);
        if (auto* dialog = DialogOf<ContinueDialog>(DialogType::Continue)) {
            dialog->timeUp = timeUp;
            Show(dialog, DialogShow::REPLACE_CURRENT);
        }
        StopSpeaking();
    });
}

// In the background the game's clock stands still, so the time away is taken from the device clock.
void GameController::OnAppPause(bool pause) {
    if (pause) {
        beginOutTime = std::trunc(CUtils::GetCurrentTime());
        StopSpeaking();
        return;
    }
    double elapsed = std::trunc(CUtils::GetCurrentTime() - beginOutTime);
    // Drawn again at the next tick, which also times out when nothing is left.
    if (!isPaused) remainTime -= Tenths::FromSeconds(elapsed);
}

// --- the ladder ---

QuestionAward GameController::GetQuestionAward() const {
    int index = currentQuestion - 2;
    if (index < 0) return {};
    return awardForQuestion[static_cast<std::size_t>(std::min(index, PlayScreenData::kRungs - 1))];
}

int GameController::GetCoin(int baseCoin) {
    std::int64_t stake = BetUtils::GetCurrentBet();
    if (stake <= 0) stake = 50;
    // Widened: the product of a large weight and the largest stake would not fit in 32 bits.
    std::int64_t coins = std::int64_t{baseCoin} * stake / 5;
    return static_cast<int>(
        std::clamp<std::int64_t>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

engine::Node* GameController::RungButton(int rung) const {
    if (rung == PlayScreenData::kRungs) return FirstChild(oneMilQuestionTr);
    if (listQuestionTr == nullptr || rung < 1 || rung > PlayScreenData::kRungs - 1) return nullptr;
    auto& rows = listQuestionTr->children();
    auto row = static_cast<std::size_t>(PlayScreenData::kRungs - 1 - rung);
    return row < rows.size() ? FirstChild(rows[row].get()) : nullptr;
}

void GameController::LoadListQuestion() {
    for (int rung = 1; rung <= PlayScreenData::kRungs; ++rung) {
        engine::Node* button = RungButton(rung);
        if (button == nullptr) continue;
        const QuestionAward& award = awardForQuestion[static_cast<std::size_t>(rung - 1)];
        // The top row's money caption belongs to the screen.
        if (rung < PlayScreenData::kRungs) {
            if (engine::Node* money = button->Find("Money"))
                SetText(money->Get<engine::Text>(), "$" + Utils::NumToString(award.money));
        }
        if (engine::Node* coin = button->Find("Coin"))
            SetText(coin->Get<engine::Text>(), Utils::NumToString(GetCoin(award.baseCoin)));
    }
}

void GameController::GoListQuestionScreen() {
    questButtonClicked = false;
    Music::Play(Music::Type::ListQuest);
    if (listQuestionScreen != nullptr) listQuestionScreen->SetActive(true);
    if (mainScreen != nullptr) mainScreen->SetActive(false);
    SetText(quitCoinText, std::to_string(GetCoin(GetQuestionAward().baseCoin)));
    // Every rung back to its resting look, the top one included: its pulse from a game that reached
    // rung 15 must not run on into the next game.
    for (int rung = 1; rung <= PlayScreenData::kRungs; ++rung) {
        engine::Node* button = RungButton(rung);
        if (button == nullptr) continue;
        if (auto* image = button->Get<engine::Image>()) {
            Tween::Kill(image);
            image->SetSprite(normalLevelButtonSprite);
        }
        SetButtonInteractable(button, false);
        if (auto* look = button->Get<QuestionButton>()) look->SetEnabled(true);
    }
    if (engine::Node* current = RungButton(currentQuestion)) {
        SetButtonInteractable(current, true);
        AnimateQuestionButton(*current);
    }
    for (int rung = 1; rung < currentQuestion && rung < PlayScreenData::kRungs; ++rung) {
        if (engine::Node* button = RungButton(rung)) {
            if (auto* look = button->Get<QuestionButton>()) look->SetEnabled(false);
        }
    }
    if (autoLoadNextQuestion) StartTask(AutoNextQuestion());
}

engine::Task GameController::AnimateListQuestionScreen() {
    if (listQuestionTr == nullptr) co_return;
    std::vector<engine::Node*> buttons;
    for (auto& row : listQuestionTr->children()) {
        if (engine::Node* button = FirstChild(row.get())) buttons.push_back(button);
    }
    for (engine::Node* button : buttons) button->SetActive(false);
    for (engine::Node* button : buttons) {
        button->SetActive(true);
        if (auto* fade = button->Get<FadeCanvasGroup>()) fade->Fade(0, 1, 0.3f);
        co_await engine::Wait(0.05);
    }
}

// The rung lights up, then breathes between full and 0.7 alpha until the ladder is shown again.
void GameController::AnimateQuestionButton(engine::Node& tr) {
    auto* image = tr.Get<engine::Image>();
    if (image == nullptr) return;
    image->SetSprite(currentLevelButtonSprite);
    Tween::Color(*image, Color::White(), 0.5).SetEase(engine::Ease::Linear);
    Tween::Color(*image, Color::White(0.7f), 0.5)
        .SetEase(engine::Ease::Linear)
        .Loops(engine::TweenRef::kInfinite, true)
        .Delay(0.5);
}

void GameController::OnQuestionButtonClick() {
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    if (questButtonClicked) return;
    questButtonClicked = true;
    Timer::Schedule(this, 0.5, [this] { GoMainScreen(); });
}

engine::Task GameController::AutoNextQuestion() {
    co_await engine::Wait(1.8);
    if (questButtonClicked) co_return;
    questButtonClicked = true;
    Timer::Schedule(this, 0.5, [this] { GoMainScreen(); });
}

// --- lifelines ---

void GameController::SetInteractableSupportButton(engine::Node* tr, bool on) {
    if (tr == nullptr) return;
    SetButtonInteractable(tr, on);
    if (engine::Node* icon = tr->Find("Image")) {
        if (auto* image = icon->Get<engine::Image>()) image->SetColor(Color::White(on ? 1.0f : 0.5f));
    }
}

// --- records ---

void GameController::LoadReviewQuestions() {
    std::string text = Prefs::ReviewQuestions();
    if (text.empty()) return;
    if (auto stored = ReviewQuestions::FromJson(text)) {
        listReviewQuestions = std::move(stored->listQuestions);
    } else {
        platform::LogError("review list: the stored list cannot be read; starting an empty one");
    }
}

void GameController::UpdateReviewQuestions(int yourWrongAnswer) {
    ReviewQuestion entry{question.questionNum, question.questionIndex, yourWrongAnswer};
    // A second wrong answer to the same question after a continue keeps one entry, with the latest answer.
    if (!listReviewQuestions.empty() && listReviewQuestions.back().num == entry.num &&
        listReviewQuestions.back().index == entry.index) {
        listReviewQuestions.back() = entry;
    } else {
        listReviewQuestions.push_back(entry);
    }
    ReviewQuestions document{listReviewQuestions};
    Prefs::SetReviewQuestions(document.ToJson());
}

void GameController::UpdateStatisticBeforeLeaveGame() {
    Statistics::UpdateStatisticBeforeLeaveGame(currentQuestion);
}

// --- helpers ---

engine::Text* GameController::AnswerText(int index) const {
    switch (index) {
        case 0:
            return answerOneText;
        case 1:
            return answerTwoText;
        case 2:
            return answerThreeText;
        case 3:
            return answerFourText;
        default:
            return nullptr;
    }
}

engine::Image* GameController::AnswerImage(int index) const {
    engine::Node* button = index >= 0 && index < 4 ? answerButtons[index] : nullptr;
    return button != nullptr ? button->Get<engine::Image>() : nullptr;
}

void GameController::SetAnswerButtonsInteractable(bool on) {
    for (engine::Node* button : answerButtons) SetButtonInteractable(button, on);
}

}  // namespace quiz
