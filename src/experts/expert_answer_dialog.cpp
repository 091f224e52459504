/*
 * Decides what an expert says about the current question and shows it. InitAnswer must run before
 * the dialog is shown: it reads the question, splits the translated sentence lists, lets Draw pick
 * answer and sentence, and fills the widgets. It also stores `expertIndex`, `helpAnswer` and
 * `hasHelp`, which OnCloseComplete passes to `onHelp` once the dialog has closed. Answers count
 * from 1 here, while `present` and AnswerLetter count from 0, hence the additions and subtractions
 * of 1.
 */
#include "experts/expert_answer_dialog.h"

#include <algorithm>

#include "engine/keyboard.h"
#include "experts/sprite_controller.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/trim.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/dialog_state.h"
#include "ui/phrases.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

// The plain sentences stand in for broken phrase lists, so they do not rely on the phrases either.
std::string PlainNamed(const std::string& letter) {
    std::string format = Translate("ExpertPlainAnswer");
    // The raw phrase is checked first: without its placeholder the sentence would appear without
    // the letter.
    if (format.find("{0}") == std::string::npos) return "I would say " + letter + ".";
    return TranslateFormat("ExpertPlainAnswer", {letter});
}

std::string PlainUnknown() {
    std::string text = Translate("ExpertPlainUnknown");
    // An empty result or the phrase's own name counts as a missing translation.
    return text.empty() || text == "ExpertPlainUnknown" ? "I don't know this one." : text;
}

}  // namespace

float ExpertAnswerDialog::RightChance(int stars, int currentQuestion) {
    float q = static_cast<float>(currentQuestion);
    float s = static_cast<float>(stars);
    // Falls with the question number and rises with the stars: question 5 with 3 stars gives 0.75
    // * 0.85, about 0.64. At question 14 the product would be 0.255, so the floor of 0.3 applies.
    return std::max(0.3f, (1.0f - 0.05f * q) * (0.7f + 0.05f * s));
}

std::string ExpertAnswerDialog::GetAnswerText(int answerIndex) {
    switch (answerIndex) {
        case 1:
            return "A";
        case 2:
            return "B";
        case 3:
            return "C";
        // Anything outside 1 to 3 ends up here, not just 4.
        default:
            return "D";
    }
}

std::vector<std::string> ExpertAnswerDialog::SplitPhrases(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = text.find('|', start);
        // After the last bar the length is npos, which takes the rest of the text.
        std::string_view entry =
            platform::Trim(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
        // Blank entries are dropped, so "a | b||" gives "a" and "b", and an empty phrase gives an
        // empty list. The entry is copied, so the result does not depend on `text` staying alive.
        if (!entry.empty()) out.emplace_back(entry);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

ExpertHelp ExpertAnswerDialog::Draw(int stars, const ExpertQuestion& q, const std::vector<std::string>& listA,
                                    const std::vector<std::string>& listB) {
    auto& rng = platform::Rng();
    int c = q.correctAnswer;
    std::vector<int> present = q.present;
    // An empty list means that all four answers are still in play.
    if (present.empty()) present = {0, 1, 2, 3};

    ExpertHelp help;
    float p = RightChance(stars, q.currentQuestion);
    // When the first draw fails, the expert guesses among all present answers, the right one
    // included. With p at 0.6 and four answers present, the right one is named in 0.6 + 0.4 / 4 =
    // 0.7 of cases.
    help.helpAnswer = rng.Range(0.0f, 1.0f) < p ? c : CUtils::GetRandom(present) + 1;
    // Matters for a wrong answer only: below 0.6 the expert names it, otherwise the expert admits
    // to not knowing.
    float v = rng.Range(0.0f, 1.0f);
    auto countA = static_cast<int>(listA.size());
    auto countB = static_cast<int>(listB.size());
    std::string letter = AnswerLetter(help.helpAnswer - 1);
    if (help.helpAnswer == c) {
        if (countA > 0) {
            // A right answer may use any sentence of the first list, including the one kept for
            // certainty.
            help.helpText = listA[static_cast<std::size_t>(rng.Range(0, countA))];
        } else {
            help.helpText = PlainNamed(letter);
            help.plainSentence = true;
        }
    } else if (v < 0.6f) {
        // A wrong answer is never named with the first sentence, which is kept for certainty.
        if (countA > 1) {
            // Starts at 1 to pass over that first sentence, which is why the list needs at least
            // two entries here.
            help.helpText = listA[static_cast<std::size_t>(rng.Range(1, countA))];
        } else {
            help.helpText = PlainNamed(letter);
            help.plainSentence = true;
        }
    } else if (countB > 0) {
        // These sentences name no letter. `helpAnswer` still holds the wrong guess, but `hasHelp`
        // below becomes false and keeps it from being shown or reported.
        help.helpText = listB[static_cast<std::size_t>(rng.Range(0, countB))];
    } else {
        help.helpText = PlainUnknown();
        help.plainSentence = true;
    }
    // Must match the branches above: it is false exactly when a sentence of not knowing was
    // chosen.
    help.hasHelp = v < 0.6f || help.helpAnswer == c;
    return help;
}

void ExpertAnswerDialog::Start() {
    Dialog::Start();
    BindButton("okButton", [this] {
        if (!IsOpen(*this)) return;
        Sound::PlayButton(Sound::Button::Default, 0.5f);
        Close();
    });
}

void ExpertAnswerDialog::InitAnswer(const ExpertInfo& ex) {
    expertIndex = ex.index;
    // Without a `question` source a default-constructed question is used.
    ExpertQuestion q = question ? question() : ExpertQuestion{};
    std::vector<std::string> listA = SplitPhrases(Translate("ExpertHelpA"));
    std::vector<std::string> listB = SplitPhrases(Translate("ExpertHelpB"));
    if (expertNameText != nullptr) expertNameText->SetText(ex.name);
    if (image != nullptr) image->SetSprite(SpriteController::ExpertSprite(ex.index));

    // The chance depends on the expert's total stars, not on the level that the chooser uses for
    // its skill icons.
    ExpertHelp help = Draw(ExpertManager::GetTotalStar(ex.index), q, listA, listB);
    // Logged once for each dialog object, however many answers fall back to a plain sentence.
    if (help.plainSentence && !warned_) {
        warned_ = true;
        platform::LogError(
            "experts: the phrases ExpertHelpA (two sentences at least) and ExpertHelpB (one at least) are "
            "too short; a plain sentence is used instead");
    }
    helpAnswer = help.helpAnswer;
    hasHelp = help.hasHelp;
    // As the phrase file writes it: each language has its own quotation marks, if any.
    if (helpText != nullptr) helpText->SetText(help.helpText);
    // Set in both cases, so a letter from an earlier answer does not remain when this expert has
    // none.
    if (answerText != nullptr) answerText->SetText(hasHelp ? AnswerLetter(helpAnswer - 1) : std::string());
    if (answerBadge != nullptr) answerBadge->SetActive(hasHelp);
}

void ExpertAnswerDialog::OnCloseComplete() {
    Dialog::OnCloseComplete();
    // Reported only after closing is complete, and not at all if the expert did not know. The flag
    // is cleared afterwards, so a second close without a new InitAnswer reports nothing.
    if (hasHelp && onHelp) onHelp(expertIndex, helpAnswer);
    // One answer marks the play screen once.
    hasHelp = false;
}

ExpertAnswerDialog& BuildExpertAnswerDialog(engine::Node& parent) {
    using engine::Color;
    using engine::FontRole;
    ui::DialogBuilder b(parent, DialogType::ExpertAnswer, {920, 1060});
    engine::Node& panel = b.panel();
    b.Title("ExpertAnswerTitle").node().SetAnchor({0.5f, 0.09f});

    // The portrait in a gold ring, with the name under it.
    engine::Node& frame = panel.AddChild("portrait");
    frame.SetAnchor({0.5f, 0.33f});
    frame.SetSize({300, 300});
    ui::AddPicture(frame, "expert_frame");
    engine::Node& picture = frame.AddChild("image");
    picture.SetSize({260, 260});
    // Expert 0 is only the initial picture; InitAnswer replaces it with the chosen expert's.
    auto& portrait = ui::AddPicture(picture, SpriteController::ExpertSprite(0));
    portrait.SetPreserveAspect(true);
    auto& name = ui::AddText(panel, "expertNameText", {}, {0.5f, 0.515f}, {800, 70}, 50, ui::kGold);
    name.SetFont(FontRole::Bold);
    name.SetMinFontSize(30);

    // The letter the expert names, on a badge at the portrait's lower right.
    engine::Node& badge = frame.AddChild("answerBadge");
    badge.SetAnchor({0.9f, 0.86f});
    badge.SetSize({130, 130});
    ui::AddPicture(badge, "expert_answer_badge");
    // The letter is a child of the badge, so switching the badge off in InitAnswer hides both.
    auto& letter = ui::AddText(badge, "answerText", {}, {0.5f, 0.5f}, {110, 110}, 84, ui::kDarkText);
    letter.SetFont(FontRole::Bold);
    letter.SetMinFontSize(60);  // a taller face (Arabic) shrinks a little instead of spilling over

    auto& sentence = ui::AddText(panel, "helpText", {}, {0.5f, 0.68f}, {780, 200}, 46, ui::kLightText);
    sentence.SetMinFontSize(28);
    engine::BindKeys(b.Button("okButton", "Ok", {0.5f, 0.87f}), {"return", "space"});

    auto& dialog = b.Finish<ExpertAnswerDialog>();
    // InitAnswer writes through these pointers and skips those left null, so a dialog put together
    // without some of the widgets still works.
    dialog.answerText = &letter;
    dialog.expertNameText = &name;
    dialog.helpText = &sentence;
    dialog.image = &portrait;
    dialog.answerBadge = &badge;
    dialog.enableAd = false;  // the countdown runs behind it
    return dialog;
}

}  // namespace quiz
