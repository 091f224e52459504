/*
 * Puts together the node tree of the review screen and wires it to a ReviewController. List, empty
 * panel and replay are sibling branches built together; the controller gets pointers to them and
 * later decides which is shown. Rows and cards are not made up front: MakeRow and MakeCard are
 * handed over as templates that the controller calls when it needs one. Button presses go the
 * other way, through listeners that call the controller, row or card.
 */
#include "review/review_screen.h"

#include <array>
#include <string>

#include "engine/widgets.h"
#include "ui/backgrounds.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

using engine::Color;
using engine::FontRole;
using engine::HAlign;
using engine::Node;
using engine::Vec2;

constexpr float kWidth = 1080;
// A row and its gap take 332, so the 1190 high viewport shows three rows and part of a fourth.
constexpr Vec2 kRow{1000, 310};
constexpr float kRowSpacing = 22;
constexpr Vec2 kViewport{1000, 1190};
// The centre: the viewport spans 370 to 1560, between the count line ending at 353 and the play
// button starting at 1650.
constexpr float kViewportY = 965;

// `center` is the middle of the box, not its left edge, which is why some callers write left plus
// half width, as in 40 + 410. The text may shrink to 60 percent of `font`, so 36 goes down to
// 21.6.
engine::Text& Label(Node& parent, std::string name, std::string phrase, Vec2 center, Vec2 size, float font,
                    Color color, FontRole role = FontRole::Regular) {
    auto& text = ui::AddText(parent, std::move(name), std::move(phrase), {0, 0}, size, font, color);
    text.node().SetPosition(center);
    text.SetFont(role);
    text.SetMinFontSize(font * 0.6f);
    return text;
}

engine::Image& Picture(Node& parent, std::string name, std::string sprite, Vec2 center, Vec2 size) {
    auto& image = ui::AddPicture(ui::PlaceAt(parent, std::move(name), center, size), std::move(sprite));
    image.SetPreserveAspect(true);
    return image;
}

// One answer line of a row: its mark, then the answer's text.
engine::Text& AnswerLine(Node& row, const char* mark, const char* name, float y) {
    Picture(row, std::string(name) + "Mark", mark, {62, y}, {46, 46});
    // The text box runs from 102 to 882, clear of the mark, which ends at 85.
    auto& text = Label(row, name, {}, {102 + 390, y}, {780, 56}, 36, ui::kLightText);
    text.SetAlign(HAlign::Left);
    text.SetWrap(false);
    return text;
}

QuestionItem& MakeRow(Node& content) {
    Node& node = content.AddChild("reviewRow");
    node.SetSize(kRow);
    node.Add<engine::Image>("review_row");
    auto& row = node.Add<QuestionItem>();
    auto& question = Label(node, "questionText", {}, {40 + 410, 92}, {820, 150}, 40, Color::White());
    question.SetAlign(HAlign::Left);
    question.SetMinFontSize(26);
    row.questionText = &question;
    row.correctText = &AnswerLine(node, "review_mark_right", "correctText", 205);
    row.wrongText = &AnswerLine(node, "review_mark_wrong", "wrongText", 263);
    Node& remove = ui::PlaceAt(node, "deleteButton", {kRow.x - 70, kRow.y / 2}, {104, 104});
    remove.Add<engine::Image>("review_delete");
    remove.Add<engine::Button>().AddListener([&row] { row.OnDeleteClick(); });
    return row;
}

QuestionCard& MakeCard(Node& gameObj) {
    static constexpr std::array<const char*, 4> kLetters = {"A:", "B:", "C:", "D:"};
    Node& node = gameObj.AddChild("questionCard");
    node.Stretch();
    // OnNextClick looks this group up to switch the card off while it slides out.
    node.Add<engine::CanvasGroup>();
    auto& card = node.Add<QuestionCard>();

    // The card and the buttons below it end above the banner strip that a replay shows at the bottom.
    Node& panel = ui::PlaceAt(node, "questionPanel", {kWidth / 2, 670}, {1040, 440});
    ui::AddPicture(panel, "play_question_panel");
    auto& question = ui::AddText(panel, "questionText", {}, {0.5f, 0.5f}, {900, 340}, 54, Color::White());
    question.SetMinFontSize(34);
    card.questionText = &question;

    // Addresses of the four named caption fields, so that the loop below can fill them by index.
    std::array<engine::Text**, 4> captions = {&card.answerOneText, &card.answerTwoText, &card.answerThreeText,
                                              &card.answerFourText};
    for (int i = 0; i < 4; ++i) {
        // Centres at 1020, 1185, 1350 and 1515 leave 15 between the 150 high buttons, and the last
        // ends at 1590, above the replay's own buttons starting at 1610.
        Node& button = ui::PlaceAt(node, "reviewAnswerButtons" + std::to_string(i),
                                   {kWidth / 2, 1020.0f + 165.0f * static_cast<float>(i)}, {1000, 150});
        button.Add<engine::Image>(card.normalSprite);
        auto& widget = button.Add<engine::Button>();
        widget.disabledTint = Color::White();
        // `i` is captured by value, since the loop variable is gone when the button is pressed;
        // the card receives 0 to 3.
        widget.AddListener([&card, i] { card.OnAnswerClick(i); });
        card.answerButtons[static_cast<std::size_t>(i)] = &widget;
        auto& letter = ui::AddText(button, "Letter", {}, {0.095f, 0.5f}, {90, 80}, 50, ui::kGold);
        letter.SetFont(FontRole::Bold);
        letter.SetText(kLetters[static_cast<std::size_t>(i)]);
        auto& caption = ui::AddText(button, "caption", {}, {0.545f, 0.5f}, {790, 124}, 44, Color::White());
        caption.SetMinFontSize(30);
        caption.SetAlign(HAlign::Left);
        *captions[static_cast<std::size_t>(i)] = &caption;
    }
    return card;
}

void BuildHeader(Node& screen, ReviewController& controller) {
    Node& top = ui::PlaceAt(screen, "topBar", {kWidth / 2, 125}, {kWidth, 250});
    ui::AddPicture(top, "home_top_bar");
    Node& back = ui::PlaceAt(screen, "backButton", {110, 125}, {140, 140});
    back.Add<engine::Image>("home_round");
    // One handler for both states: OnBackClick leaves a running replay and otherwise goes home.
    back.Add<engine::Button>().AddListener([&controller] { controller.OnBackClick(); });
    Picture(back, "icon", "icon_back", {64, 70}, {54, 68});
    auto& title =
        Label(screen, "titleText", "Review", {kWidth / 2, 125}, {640, 130}, 92, ui::kGold, FontRole::Bold);
    title.SetWrap(false);
}

void BuildList(Node& screen, ReviewController& controller) {
    Node& list = screen.AddChild("listQuestionObj");
    list.Stretch();
    controller.listQuestionObj = &list;
    auto& count = Label(list, "countText", {}, {kWidth / 2, 318}, {960, 70}, 44, ui::kSilverBlue);
    count.SetWrap(false);
    controller.countText = &count;

    Node& viewport = ui::PlaceAt(list, "scrollRect", {kWidth / 2, kViewportY}, kViewport);
    Node& content = viewport.AddChild("content");
    auto& scroll = viewport.Add<ScrollList>();
    scroll.content = &content;
    scroll.spacing = kRowSpacing;
    // Still while the screen is put together; scrolling starts with the screen.
    scroll.scrollEnabled = false;
    viewport.Add<EnableScrollRect>();
    controller.scrollRect = &scroll;

    // First child of the content for now; rows come after it, and the controller's Refresh moves
    // it back to the end.
    Node& more = content.AddChild("loadmoreObj");
    more.SetSize({kRow.x, 170});
    auto& button =
        ui::AddButton(more, "loadMoreButton", "LoadMore", {0.5f, 0.5f}, {560, 130}, ui::kSecondaryButton);
    button.AddListener([&controller] { controller.OnLoadMoreClick(); });
    controller.loadmoreObj = &more;

    // Belongs to the list branch, so it is hidden with it when no question is left or a replay
    // runs.
    auto& play = ui::AddButton(list, "playButton", "ReviewPlay", {0, 0}, {680, 170});
    play.node().SetPosition({kWidth / 2, 1735});
    play.AddListener([&controller] { controller.OnPlayClick(); });
}

void BuildEmpty(Node& screen, ReviewController& controller) {
    Node& empty = screen.AddChild("emptyObj");
    empty.Stretch();
    controller.emptyObj = &empty;
    Picture(empty, "emptyIcon", "review_empty", {kWidth / 2, 760}, {380, 380});
    auto& title = Label(empty, "emptyTitle", "ReviewEmptyTitle", {kWidth / 2, 1040}, {940, 110}, 76,
                        ui::kGold, FontRole::Bold);
    title.SetWrap(false);
    Label(empty, "emptyText", "ReviewEmpty", {kWidth / 2, 1200}, {880, 220}, 48, ui::kLightText);
}

void BuildReplay(Node& screen, ReviewController& controller) {
    Node& game = screen.AddChild("reviewPlay");
    game.Stretch();
    controller.gameObj = &game;
    // Cards are added to this branch on demand; InitQuestionCard moves each to index 0, before the
    // siblings made here.
    controller.cardTemplate = MakeCard;
    auto& progress = Label(game, "progressText", {}, {kWidth / 2, 330}, {960, 70}, 46, ui::kSilverBlue);
    progress.SetWrap(false);
    controller.progressText = &progress;
    // Shares its place with the exit button below; UpdateButtons shows just one of them.
    auto& next = ui::AddButton(game, "nextButton", "Next", {0, 0}, {560, 140});
    next.node().SetPosition({kWidth / 2, 1680});
    next.AddListener([&controller] { controller.OnNextClick(); });
    controller.nextButton = &next.node();
    auto& exit = ui::AddButton(game, "exitButton", "ReviewDone", {0, 0}, {560, 140}, ui::kSecondaryButton);
    exit.node().SetPosition({kWidth / 2, 1680});
    exit.AddListener([&controller] { controller.OnExitClick(); });
    controller.exitButton = &exit.node();
}

}  // namespace

ReviewScreen BuildReviewScreen(Node& root) {
    Node& screen = root.AddChild("reviewScreen");
    screen.Stretch();
    BuildStageBackground(screen, false);
    // Added before the branches, because each builder stores its nodes in it and its listeners
    // refer to it.
    auto& controller = screen.Add<ReviewController>();
    // Needed before the controller starts: without a template LoadListQuestions makes no rows.
    controller.rowTemplate = MakeRow;
    BuildList(screen, controller);
    BuildEmpty(screen, controller);
    BuildReplay(screen, controller);
    BuildHeader(screen, controller);
    ui::BuildToast(screen);
    return {screen, controller};
}

}  // namespace quiz
