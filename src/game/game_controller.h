#pragma once
// The play screen's controller. It runs one game after another: the prize ladder between questions, then
// the question screen, where a question is drawn, typed out and read by the host, its answers appear
// one by one, the countdown runs, the answer is judged, and the game climbs a rung, offers a continue,
// or ends with the correct answer shown and the end-of-game dialog.
//
// One question, with its delays (from entering each state):
//   Ladder    rung pressed → 0.5 s (or by itself after 1.8 + 0.5 s) → Loading
//   Loading   answers appear at 1.0, 1.6, 2.2, 2.8 s; answerable at 3.4 s → Answering
//   Answering countdown; a click → Judging; no time left → Time-up
//   Judging   1 s → Right (flash, 2.5 s → Ladder or Won) or Wrong
//   Wrong     more than two answers on screen → continue offer 1 s later; else the solution
//   Time-up   continue offer 1 s later
//   Solution  the right answer flashes; 2.5 + 0.5 s later the coins are paid and the result shows
#include <array>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/widgets.h"
#include "game/play_screen_data.h"
#include "game/question_award.h"
#include "game/tenths.h"
#include "questions/question.h"
#include "review/review_questions.h"

namespace quiz {

class GameController : public engine::Behaviour {
  public:
    static GameController* instance;

    // --- screen data ---
    std::array<QuestionAward, PlayScreenData::kRungs> awardForQuestion{};
    int questionTimer = 30;
    bool autoLoadNextQuestion = true;
    engine::Color finishQuestionColor = engine::Color::White(0.5f);
    engine::Color circleTimerFromColor = engine::Color::White();
    engine::Color circleTimerToColor = engine::Color::White();
    std::string currentLevelButtonSprite, normalLevelButtonSprite;
    std::string rightAnswerButtonSprite, wrongAnswerButtonSprite, normalAnswerButtonSprite,
        selectAnswerButtonSprite;
    std::string mcOn, mcOff;

    // --- widgets (set by the screen's builder) ---
    engine::Text* questionText = nullptr;
    engine::Text* answerOneText = nullptr;
    engine::Text* answerTwoText = nullptr;
    engine::Text* answerThreeText = nullptr;
    engine::Text* answerFourText = nullptr;
    engine::Text* moneyText = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* timerText = nullptr;
    engine::Text* quitCoinText = nullptr;
    // Ladder rows 14 … 1 in container order; each row's first child is its rung button.
    engine::Node* listQuestionTr = nullptr;
    // The top row, rung 15; its first child is the rung button.
    engine::Node* oneMilQuestionTr = nullptr;
    std::array<engine::Node*, 4> answerButtons{};
    engine::Node* mainScreen = nullptr;
    engine::Node* listQuestionScreen = nullptr;
    engine::Node* support5050 = nullptr;
    engine::Node* supportAudience = nullptr;
    engine::Node* supportNewQuestion = nullptr;
    engine::Node* supportExpert = nullptr;
    engine::Node* rootCanvas = nullptr;
    engine::Image* timerProgress = nullptr;
    engine::Image* mcImage = nullptr;
    // Optional: "Question n" above the countdown.
    engine::Text* questionNumberText = nullptr;

    // --- state ---
    int currentQuestion = 1;  // 1–15; 16 once the fifteenth was answered right
    Question question;
    bool interactable = false;
    bool isAnswerSelected = false;
    bool questButtonClicked = false;
    bool used5050 = false;
    int remainAnswerCount = 4;
    int lastAnswerIndex = -1;
    Tenths remainTime;
    bool isPaused = true;
    double beginOutTime = 0;
    engine::TaskHandle timerTask, loadQuestionTask, fillQuestionTask;
    std::vector<ReviewQuestion> listReviewQuestions;

    // Takes the screen data; the builder calls it before the first frame.
    void SetScreenData(const PlayScreenData& data);

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnAppPause(bool pause) override;
    ~GameController() override;

    // --- the game ---
    void StartNewGame();
    void InitNewGame();
    void GoMainScreen();
    void InitNewQuestion();
    engine::Task AnimateLoadQuestion();
    // False when the rung's question file gave no question: the game has then been ended.
    bool LoadQuestion();
    void ResetAnswerButtons();
    void FillQuestion(const Question& q);
    engine::Task AnimateFill(engine::Text& text, std::string content);
    void OnAnswerButtonClick(int index);
    void AnimateSelectAnswerButton(engine::Node& tr);
    void AnimateWrongAnswerButton(engine::Node& tr);
    void AnimateRightAnswerButton(engine::Node& tr, std::function<void()> onComplete);
    void ContinueGame();
    void EndGame();
    void ShowSolutionAnswer();
    void OnBackClick();
    void ConfirmExit();
    void LeaveGameClick(float delay);
    void GoHomeScreen();
    void OpenReportDialog();

    // --- the countdown ---
    engine::Task StartTimer();
    void UpdateTimeProgress();
    void ShowContinueDialog(bool timeUp);

    // --- the ladder ---
    // The award of the last rung answered right; empty while the first question is open.
    QuestionAward GetQuestionAward() const;
    // Coins of a rung for the current stake: baseCoin × stake / 5, a game without a stake counting 50.
    static int GetCoin(int baseCoin);
    void LoadListQuestion();
    void GoListQuestionScreen();
    engine::Task AnimateListQuestionScreen();
    void AnimateQuestionButton(engine::Node& tr);
    void OnQuestionButtonClick();
    engine::Task AutoNextQuestion();

    // --- lifelines ---
    void SetInteractableSupportButton(engine::Node* tr, bool interactable);

    // --- records ---
    void LoadReviewQuestions();
    void UpdateReviewQuestions(int yourWrongAnswer);
    void UpdateStatisticBeforeLeaveGame();

    // --- the host's voice; the speech service fills these in ---
    void StopSpeaking() {}
    void ReadQuestion() {}
    void ReadAnswer(int /*index*/, const std::string& /*text*/) {}
    void LoadVoices() {}

    // The rung button of rung 1–15.
    engine::Node* RungButton(int rung) const;
    engine::Text* AnswerText(int index) const;

  private:
    void Judge(int index);
    void AfterRightAnswer();
    // Pays the coins of the last rung answered right and shows the result.
    void PayAndShowEndGame();
    void SetAnswerButtonsInteractable(bool on);
    engine::Image* AnswerImage(int index) const;
};

}  // namespace quiz
