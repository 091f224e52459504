// The flow of a game on the play screen: from the ladder to the question, its reveal, the answer and its
// judging, and the back key.
#include "game/game_controller.h"

#include <algorithm>
#include <cstdint>

#include "economy/shop_dialog.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/trim.h"
#include "questions/utils.h"
#include "records/prefs.h"
#include "services/report_data.h"
#include "services/report_dialog.h"
#include "services/report_upload.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"
#include "ui/fade_canvas_group.h"
#include "ui/phrases.h"

namespace quiz {

// Drives each question by scheduled calls, coroutines and tween completions, with no single state
// variable. GoMainScreen resets the screen and starts AnimateLoadQuestion, which draws the
// question, shows the answers and opens them to clicks; a click reaches Judge a second later.
// Judge leads to AfterRightAnswer once the flash is done, or hands a wrong answer to endOfGame.
// The flags interactable and isAnswerSelected, with currentQuestion and remainAnswerCount, tie
// these steps together, and EndOfGame reads and changes some of them too. Tasks of the previous
// question must be stopped before the next one is set up.
GameController* GameController::instance = nullptr;

namespace {

using engine::Color;
namespace Tween = engine::Tween;

void SetButtonInteractable(engine::Node& node, bool on) {
    node.Get<engine::Button>()->SetInteractable(on);
}

platform::AnalyticsParams Language() {
    return {{"language", Prefs::GetLanguage()}};
}

}  // namespace

// --- life of the screen ---

void GameController::Awake() {
    instance = this;
}

GameController::~GameController() {
    // Cleared only while it still points here: a newer controller may have run Awake before this
    // one is destroyed, and its pointer must survive.
    if (instance == this) instance = nullptr;
}

void GameController::Start() {
    hostVoice.speech.Start();
    // Choosing another voice starts the question and its answers over, so the player hears the new
    // voice at once.
    hostVoice.catalogue.onVoiceChosen = [this] { ReadAll(); };
    LoadReviewQuestions();
    // The first game begins before the voices are loaded.
    Schedule(1.0, [this] { LoadVoices(); });
    StartNewGame();
}

void GameController::Update(float /*dt*/) {
    auto& engine = engine::Engine::Get();
    DialogController* dialogs = DialogController::instance;
    // An open dialog keeps the back key from reaching the game; without a dialog controller the
    // key still works.
    if (engine.input().backKeyDown() && (dialogs == nullptr || !dialogs->IsDialogShowing())) OnBackClick();
    // The host-voice switch is stored, not announced: the icon follows it while it can be seen.
    if (mcImage->node().activeInHierarchy()) mcImage->SetSprite(Prefs::MCEnabled() ? data.mcOn : data.mcOff);
}

void GameController::OnAppPause(bool pause) {
    if (pause) {
        StopSpeaking();
    } else if (hostVoice.speech.utils) {
        // The engine may have changed while the app was away (a voice installed or removed).
        hostVoice.speech.Resume();
        Schedule(0.2, [this] {
            if (hostVoice.catalogue.Changed()) LoadVoices();
        });
    }
    // The countdown is told of both the pause and the return, whatever the state of the speech
    // engine.
    countdown.OnAppPause(pause);
}

void GameController::OnAppQuit() {
    // A right answer still flashing has been judged: its rung counts as reached.
    if (rightAnswerFlashing_) {
        // The flash is stopped first because its completion is AfterRightAnswer, which is called
        // directly below; run twice, it would climb two rungs. After the fifteenth question that
        // call reaches WinGame, which pays and marks the game over, so QuitGame then pays nothing
        // more.
        for (int i = 0; i < 4; ++i) Tween::Kill(AnswerImage(i));
        AfterRightAnswer();
    }
    endOfGame.QuitGame();
}

// --- a game ---

void GameController::StartNewGame() {
    // The mute of the last game's end must not carry into this one.
    Music::UnMute();
    ladder.LoadListQuestion();
    // Comes before the ladder is shown, so the ladder opens with currentQuestion back at 1 and the
    // game no longer marked over.
    InitNewGame();
    ladder.GoListQuestionScreen();
    StartTask(ladder.AnimateListQuestionScreen());
    platform::LogEvent("New_Game", Language());
    Prefs::AddNumGames(1);
}

void GameController::InitNewGame() {
    // Until this call the end of the previous game blocks paying, leaving and the back key.
    endOfGame.Reset();
    used5050 = false;
    currentQuestion = 1;
    for (engine::Node* support : {support5050, supportAudience, supportNewQuestion, supportExpert}) {
        SetInteractableSupportButton(support, true);
    }
    // Rungs are numbered from 1, so the loop includes kRungs itself.
    for (int rung = 1; rung <= PlayScreenData::kRungs; ++rung)
        SetButtonInteractable(*ladder.RungButton(rung), true);
}

void GameController::GoMainScreen() {
    Music::Play(Music::Type::StartQuest);
    ladder.listQuestionScreen->SetActive(false);
    mainScreen->SetActive(true);
    InitNewQuestion();
    // The handle is kept so that the next InitNewQuestion can stop this task if it is still
    // running.
    loadQuestionTask = StartTask(AnimateLoadQuestion());
}

void GameController::InitNewQuestion() {
    isAnswerSelected = false;
    interactable = false;
    remainAnswerCount = 4;
    lastAnswerIndex = -1;
    lifelines.ResetQuestion();
    // ContinueGame turns this button off for the rest of a question; if the lifeline was not
    // spent, it comes back with the next one.
    if (!used5050) SetInteractableSupportButton(support5050, true);

    countdown.Reset();
    // A loading task left running would show buttons and start the countdown in the middle of the
    // new question, and a leftover fill task would write the old words over the new text.
    StopTask(loadQuestionTask);
    StopTask(fillQuestionTask);

    for (int i = 0; i < 4; ++i) {
        engine::Node& button = *answerButtons[i];
        SetButtonInteractable(button, false);
        engine::Image& image = *AnswerImage(i);
        // Undoes what judging left behind: the selected, right or wrong sprite, and an alpha that
        // a flash cut short may have left below 1.
        image.SetColor(Color::White());
        image.SetSprite(data.normalAnswerButtonSprite);
        Tween::Kill(&image);
        // A slide still under way from a continue would hide the button of the new question.
        Tween::Kill(&button);
        button.SetLocalX(0);
    }

    // Question numbers start at 1 and the table at 0: question 5 reads entry 4. The clamp keeps
    // the index within 0 to 14 even for 16, the value after the last right answer.
    QuestionAward award =
        data.awardForQuestion[static_cast<std::size_t>(std::clamp(currentQuestion, 1, 15) - 1)];
    moneyText->SetText("$" + Utils::NumToString(award.money));
    coinText->SetText(Utils::NumToString(Ladder::GetCoin(award.baseCoin)));
    questionNumberText->SetText(TranslateFormat("QuestionNumber", {std::to_string(currentQuestion)}));

    platform::LogEvent("Question_" + Prefs::GetLanguage(),
                       {{"current_question", std::int64_t{currentQuestion}}});
}

engine::Task GameController::AnimateLoadQuestion() {
    for (engine::Node* button : answerButtons) button->SetActive(false);
    // With no question drawn the game has already been paid and ended, so the buttons stay hidden
    // and no countdown starts.
    if (!LoadQuestion()) co_return;
    co_await engine::Wait(1.0);
    for (int i = 0; i < 4; ++i) {
        engine::Node& button = *answerButtons[i];
        button.SetActive(true);
        button.Get<FadeCanvasGroup>()->Fade(0, 1, 0.4f);
        // The button must be active before this call, since ReadAnswer passes its active state on
        // as whether the answer is shown.
        ReadAnswer(i, AnswerText(i)->text());
        co_await engine::Wait(0.6);
    }
    // Clicks open only after the fourth answer has appeared, together with the countdown, so no
    // answer can be chosen before the clock runs.
    SetAnswerButtonsInteractable(true);
    interactable = true;
    countdown.Start();
}

bool GameController::LoadQuestion() {
    ResetAnswerButtons();
    std::optional<Question> drawn = Utils::GetQuestion(currentQuestion);
    if (!drawn) {
        // The rung's file has no usable record: end the game as if the player had left on this rung,
        // with the coins of the last rung answered right and the result dialog.
        platform::LogError("play screen: no question for rung " + std::to_string(currentQuestion) +
                           "; the game ends here");
        questionText->SetText("");
        for (int i = 0; i < 4; ++i) AnswerText(i)->SetText("");
        isAnswerSelected = true;
        endOfGame.PayAndShowEndGame();
        return false;
    }
    // Stored before FillQuestion, because the host reads the question from this member and not
    // from the argument.
    question = std::move(*drawn);
    FillQuestion(question);
    Prefs::AddNumQuestions(1);
    return true;
}

void GameController::ResetAnswerButtons() {
    for (engine::Node* button : answerButtons) {
        // Both children must exist under each answer button; MissingWidgets lists them for that
        // reason.
        for (const char* child : {"ExpertIcon", "Percent"}) button->Find(child)->SetActive(false);
    }
}

void GameController::FillQuestion(const Question& q) {
    ReadQuestion();
    fillQuestionTask = StartTask(AnimateFill(*questionText, q.question));
    // The captions are filled at once while the buttons are still hidden; AnimateLoadQuestion
    // later reads each one aloud from its caption.
    for (int i = 0; i < 4; ++i) AnswerText(i)->SetText(q.Answer(i));
}

// One more word every 0.06 s. Words are split at every single space, as the question files are written.
engine::Task GameController::AnimateFill(engine::Text& text, std::string content) {
    // The task owns its copy of the content, which therefore lasts across the waits; the text
    // widget is only referenced and must outlive the task. Empty content still takes one step,
    // which clears the widget.
    std::string shown;
    std::size_t start = 0;
    for (;;) {
        std::size_t space = content.find(' ', start);
        shown += content.substr(start, space == std::string::npos ? std::string::npos : space - start);
        shown += ' ';
        // Each piece is added with a space behind it, and the trim hides that trailing space. "Who
        // is he" shows "Who", "Who is", "Who is he" in three steps; a double space yields an empty
        // piece, a step in which the text does not change.
        text.SetText(std::string(platform::Trim(shown)));
        co_await engine::Wait(0.06);
        if (space == std::string::npos) break;
        start = space + 1;
    }
}

// --- the host's voice ---

void GameController::ReadQuestion() {
    hostVoice.script.ReadQuestion(question.question);
}

void GameController::ReadAnswer(int index, const std::string& text) {
    // An index outside 0 to 3 counts as not shown and never reaches the array.
    bool shown = index >= 0 && index < 4 && answerButtons[static_cast<std::size_t>(index)]->activeSelf();
    hostVoice.script.ReadAnswer(index, text, shown);
}

void GameController::ReadAll() {
    ReadQuestion();
    // Removed answers are passed too, marked as not shown by ReadAnswer.
    for (int i = 0; i < 4; ++i) ReadAnswer(i, question.Answer(i));
}

void GameController::LoadVoices() {
    hostVoice.catalogue.LoadVoices();
}

void GameController::OnToggleMc() {
    Schedule(0.05, [this] {
        if (Prefs::MCEnabled()) {
            ReadAll();
        } else {
            StopSpeaking();
        }
    });
}

// --- answering ---

void GameController::OnAnswerButtonClick(int index) {
    if (!interactable || index < 0 || index > 3) return;
    StopSpeaking();
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    // Cleared at the click, since the buttons themselves stay clickable until Judge runs; a second
    // click in that second is dropped by the check above.
    interactable = false;
    AnimateSelectAnswerButton(*answerButtons[index]);
    Schedule(1.0, [this, index] { Judge(index); });
    isAnswerSelected = true;
}

void GameController::Judge(int index) {
    SetAnswerButtonsInteractable(false);
    engine::Node& chosen = *answerButtons[index];
    // The record counts answers from 1 and the buttons from 0: correctAnswer 3 is the button at
    // index 2.
    if (question.correctAnswer == index + 1) {
        Sound::Play(Sound::Others::RightAnswer, 1);
        // From here until AfterRightAnswer, closing the window still counts the rung as reached.
        rightAnswerFlashing_ = true;
        AnimateRightAnswerButton(chosen, [this] { AfterRightAnswer(); });
        Prefs::AddNumRightAnswers(1);
        Prefs::AddNumCorrectAnswers(1);
        return;
    }
    Music::Mute();
    Sound::Play(Sound::Others::WrongAnswer, 1);
    AnimateWrongAnswerButton(chosen);
    // Each continue takes one from the count. With no lifeline used, wrong picks at 4 and at 3
    // bring an offer, and a third at 2 goes straight to the solution.
    if (remainAnswerCount > 2) {
        endOfGame.ShowContinueDialog(false);
        // Setting this after the call is early enough: the offer opens a second later, and
        // ContinueGame reads the index only when it is accepted, to slide that answer out.
        lastAnswerIndex = index;
    } else {
        StopSpeaking();
        endOfGame.ShowSolutionAnswer();
    }
    // Recorded counting from 1, like correctAnswer.
    UpdateReviewQuestions(index + 1);
    platform::LogEvent(
        "Wrong_Answers_" + Prefs::GetLanguage(),
        {{"name", std::to_string(question.questionNum) + "-" + std::to_string(question.questionIndex)}});
}

void GameController::AnimateSelectAnswerButton(engine::Node& tr) {
    tr.Get<engine::Image>()->SetSprite(data.selectAnswerButtonSprite);
}

void GameController::AnimateWrongAnswerButton(engine::Node& tr) {
    tr.Get<engine::Image>()->SetSprite(data.wrongAnswerButtonSprite);
}

// Two flashes: to alpha 0.7 and back, twice, after the image has settled; the completion runs 2.5 s on.
void GameController::AnimateRightAnswerButton(engine::Node& tr, std::function<void()> onComplete) {
    auto& image = *tr.Get<engine::Image>();
    image.SetSprite(data.rightAnswerButtonSprite);
    Tween::Color(image, Color::White(), 0.5).SetEase(engine::Ease::Linear);
    // The 0.5 s delay lets the first tween finish, then four passes of 0.5 s make up the 2.5 s. An
    // even number of passes leaves the image at full opacity.
    Tween::Color(image, Color::White(0.7f), 0.5)
        .SetEase(engine::Ease::Linear)
        .Loops(4, true)
        .Delay(0.5)
        .OnComplete(std::move(onComplete));
}

void GameController::AfterRightAnswer() {
    // Lowered first, so that closing the window from now on does not count the same rung again.
    rightAnswerFlashing_ = false;
    currentQuestion += 1;
    if (currentQuestion < 16) {
        ladder.GoListQuestionScreen();
    } else {
        endOfGame.WinGame();
    }
    interactable = true;
}

void GameController::OnTimeUp() {
    isAnswerSelected = true;
    interactable = false;
    SetAnswerButtonsInteractable(false);
    // Offered however many answers remain, unlike after a wrong pick; the true also tells
    // ContinueGame to leave all answers on screen.
    endOfGame.ShowContinueDialog(true);
}

bool GameController::HeldByDialog() const {
    DialogController* dialogs = DialogController::instance;
    if (dialogs == nullptr) return false;
    for (Dialog* dialog : dialogs->dialogs()) {
        switch (dialog->dialogType) {
            // The game's own offer and result come only while nothing runs; they hold nothing.
            case DialogType::Continue:
            case DialogType::EndGame:
            // The lifelines' dialogs: the audience halts the countdown by itself, an expert does not.
            case DialogType::AskAudience:
            case DialogType::ChooseExpert:
            case DialogType::ExpertAnswer:
                break;
            // A dialog type not listed above holds the game, so a new dialog that should let the
            // clock run must be added to the cases.
            default:
                return true;
        }
    }
    return false;
}

// --- the back key ---

void GameController::OnBackClick() {
    // A game that has ended is not left again (the result, or the moment before a replayed game starts).
    if (endOfGame.over()) return;
    // On the ladder the key works at any time; on the question screen it is ignored while answers
    // are still appearing or a choice is being judged.
    if (!ladder.showing() && !interactable) return;
    StopSpeaking();
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    endOfGame.ConfirmExit();
}

void GameController::OnShopClick(int index) {
    DialogController* dialogs = DialogController::instance;
    auto* shop = dialogs != nullptr ? dialogs->GetDialog<ShopDialog>(DialogType::Shop) : nullptr;
    if (shop == nullptr) return;
    StopSpeaking();
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    shop->SetPage(index);
    dialogs->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
}

void GameController::GoHomeScreen() {
    CUtils::LoadScene(HOME_SCENE, false);
}

void GameController::OpenReportDialog() {
    DialogController* dialogs = DialogController::instance;
    if (dialogs == nullptr) return;
    if (auto* report = dynamic_cast<ReportDialog*>(dialogs->GetDialog(DialogType::Report))) {
        report->question = question;
        // The callback captures this controller, so it must not be called once the controller is
        // gone.
        report->sendReport = [this](int selected, const std::string& other) { SendReport(selected, other); };
    }
    dialogs->ShowDialog(DialogType::Report, DialogShow::OVER_CURRENT);
}

void GameController::SendReport(int selectedIndex, const std::string& otherAnswer) {
    std::string json = ReportData::Make(question, Prefs::GetLanguage(), selectedIndex, otherAnswer).ToJson();
    // Without an uploader the report is built and then dropped, with no message.
    if (ReportUpload::instance != nullptr) ReportUpload::instance->IESendReport(json);
}

std::string GameController::GetAnswer(int answer) {
    // The namespace is needed: a plain GetAnswer would find this method itself and recurse without
    // end.
    return quiz::GetAnswer(answer);
}

// --- lifelines ---

void GameController::SetInteractableSupportButton(engine::Node* tr, bool on) {
    SetButtonInteractable(*tr, on);
    tr->Find("Image")->Get<engine::Image>()->SetColor(Color::White(on ? 1.0f : 0.5f));
}

// --- records ---

void GameController::LoadReviewQuestions() {
    listReviewQuestions = ReviewList::Load(Prefs::LanguageIndex());
}

void GameController::UpdateReviewQuestions(int yourWrongAnswer) {
    listReviewQuestions.Record({question.questionNum, question.questionIndex, yourWrongAnswer});
}

// --- widgets ---

engine::Text* GameController::AnswerText(int index) const {
    // The table holds pointers to members, not widgets, so it can be constant and still follows
    // whatever the builder sets later. The result is null for a bad index and also for a caption
    // not yet set.
    static constexpr std::array<engine::Text * GameController::*, 4> kCaptions = {
        &GameController::answerOneText, &GameController::answerTwoText, &GameController::answerThreeText,
        &GameController::answerFourText};
    return index >= 0 && index < 4 ? this->*kCaptions[static_cast<std::size_t>(index)] : nullptr;
}

engine::Image* GameController::AnswerImage(int index) const {
    // No range check here: the index must be 0 to 3 and the button set.
    return answerButtons[static_cast<std::size_t>(index)]->Get<engine::Image>();
}

void GameController::SetAnswerButtonsInteractable(bool on) {
    for (engine::Node* button : answerButtons) SetButtonInteractable(*button, on);
}

std::vector<std::string> GameController::MissingWidgets() const {
    std::vector<std::string> missing;
    auto need = [&](const void* widget, const std::string& name) {
        if (widget == nullptr) missing.push_back(name);
    };
    need(mainScreen, "mainScreen");
    need(questionText, "questionText");
    for (int i = 0; i < 4; ++i) need(AnswerText(i), "answer caption " + std::to_string(i));
    need(moneyText, "moneyText");
    need(coinText, "coinText");
    need(questionNumberText, "questionNumberText");
    need(rootCanvas, "rootCanvas");
    need(mcImage, "mcImage");
    for (int i = 0; i < 4; ++i) {
        std::string name = "answerButtons" + std::to_string(i);
        engine::Node* button = answerButtons[static_cast<std::size_t>(i)];
        need(button, name);
        // An unset button is reported once, by its own name; its parts cannot be looked up.
        if (button == nullptr) continue;
        need(button->Get<engine::Image>(), name + " image");
        need(button->Get<engine::Button>(), name + " button");
        need(button->Get<FadeCanvasGroup>(), name + " fade");
        for (const char* child : {"ExpertIcon", "Percent"}) need(button->Find(child), name + "/" + child);
    }
    const std::pair<engine::Node*, const char*> supports[] = {{support5050, "support5050"},
                                                              {supportAudience, "supportAudience"},
                                                              {supportNewQuestion, "supportNewQuestion"},
                                                              {supportExpert, "supportExpert"}};
    for (auto [support, name] : supports) {
        need(support, name);
        if (support == nullptr) continue;
        need(support->Get<engine::Button>(), std::string(name) + " button");
        engine::Node* icon = support->Find("Image");
        // A missing "Image" child and one without an image component are reported under the same
        // name.
        need(icon != nullptr ? icon->Get<engine::Image>() : nullptr, std::string(name) + "/Image");
    }
    ladder.MissingWidgets(missing);
    countdown.MissingWidgets(missing);
    hostVoice.catalogue.MissingWidgets(missing);
    return missing;
}

bool GameController::CheckWidgets() const {
    std::vector<std::string> missing = MissingWidgets();
    // Logs all missing names instead of stopping at the first; what follows from a false result is
    // left to the caller.
    for (const std::string& name : missing) platform::LogError("play screen: missing widget " + name);
    return missing.empty();
}

}  // namespace quiz
