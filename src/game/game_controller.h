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
//
// This file's controller runs the flow of a question; its parts each have a file of their own: the
// ladder (ladder.h), the countdown (countdown.h), the lifelines (lifelines.h) and the end of a game with
// the continue offer (end_of_game.h).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/widgets.h"
#include "game/countdown.h"
#include "game/end_of_game.h"
#include "game/ladder.h"
#include "game/lifelines.h"
#include "game/play_screen_data.h"
#include "questions/question.h"
#include "review/review_list.h"
#include "voice/host_voice.h"

namespace quiz {

class GameController : public engine::Behaviour {
  public:
    static GameController* instance;

    // The screen data: prize table, question time, colours and sprites.
    PlayScreenData data;

    Ladder ladder{*this};
    Countdown countdown{*this};
    EndOfGame endOfGame{*this};
    Lifelines lifelines{*this};
    // The speech plugin, the reading script and the voice list (the voice dialog's widgets included).
    HostVoice hostVoice;

    // --- widgets of the question screen (set by the screen's builder) ---
    engine::Node* mainScreen = nullptr;
    engine::Text* questionText = nullptr;
    engine::Text* answerOneText = nullptr;
    engine::Text* answerTwoText = nullptr;
    engine::Text* answerThreeText = nullptr;
    engine::Text* answerFourText = nullptr;
    // The prize and coins of the question being played, and "Question n" above them.
    engine::Text* moneyText = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* questionNumberText = nullptr;
    std::array<engine::Node*, 4> answerButtons{};
    engine::Node* support5050 = nullptr;
    engine::Node* supportAudience = nullptr;
    engine::Node* supportNewQuestion = nullptr;
    engine::Node* supportExpert = nullptr;
    // The screen's root area; its width is how far a removed answer slides.
    engine::Node* rootCanvas = nullptr;
    engine::Image* mcImage = nullptr;

    // --- state ---
    int currentQuestion = 1;  // 1–15; 16 once the fifteenth was answered right
    Question question;
    // The player may act on the question screen (answer, lifeline, back key).
    bool interactable = false;
    // The current question has been answered or has timed out.
    bool isAnswerSelected = false;
    bool used5050 = false;
    int remainAnswerCount = 4;
    // The last wrongly chosen answer of this question; -1 when none.
    int lastAnswerIndex = -1;
    engine::TaskHandle loadQuestionTask, fillQuestionTask;
    ReviewList listReviewQuestions;

    // Takes the screen data; the builder calls it before the first frame.
    void SetScreenData(const PlayScreenData& screenData) { data = screenData; }
    void SetVoiceData(const VoiceData& voiceData) { hostVoice.SetScreenData(voiceData); }
    // Logs each widget the builder left unset, by name; true when none is missing.
    bool CheckWidgets() const;
    std::vector<std::string> MissingWidgets() const;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnAppPause(bool pause) override;
    // The window closes: the game under way ends as leaving ends it.
    void OnAppQuit() override;
    ~GameController() override;

    // --- the flow of a game ---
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
    // The countdown ran out before an answer was chosen.
    void OnTimeUp();
    // A dialog the player opened (leaving, a report, the shop) is up: the countdown and the ladder's
    // hand-over wait for it. The lifelines' dialogs hold nothing: the audience halts the countdown
    // itself, and an expert is asked against the clock.
    bool HeldByDialog() const;
    void OnBackClick();
    // Opens the shop on page `index` in place of the dialog showing, the host silent.
    void OnShopClick(int index);
    void GoHomeScreen();
    void OpenReportDialog();
    // Builds the report of the question on screen and starts its upload.
    void SendReport(int selectedIndex, const std::string& otherAnswer);
    static std::string GetAnswer(int answer);
    void SetAnswerButtonsInteractable(bool on);

    // --- lifelines (lifelines.h) ---
    // The look and clickability of one lifeline button: its icon at half opacity once spent.
    void SetInteractableSupportButton(engine::Node* tr, bool interactable);

    // --- records ---
    void LoadReviewQuestions();
    void UpdateReviewQuestions(int yourWrongAnswer);

    // --- the host's voice ---
    // Speech stops at once and its queue empties.
    void StopSpeaking() { hostVoice.speech.StopSpeaking(); }
    // The current question, after what was being said stops.
    void ReadQuestion();
    // Answer `index` with its letter, while its button is shown.
    void ReadAnswer(int index, const std::string& text);
    // The question and every answer still shown, from the start.
    void ReadAll();
    // Builds the voice list; speech is on once it found a voice.
    void LoadVoices();
    // The host-voice switch was clicked: a moment later, once it has stored its state, the host reads
    // again or falls silent.
    void OnToggleMc();

    engine::Text* AnswerText(int index) const;
    engine::Image* AnswerImage(int index) const;

  private:
    void Judge(int index);
    void AfterRightAnswer();

    // A right answer has been judged and its button is still flashing.
    bool rightAnswerFlashing_ = false;
};

}  // namespace quiz
