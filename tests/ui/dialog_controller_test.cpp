/*
 * Drives dialogs through their controller frame by frame and checks which one is current, what the
 * stack holds and how often each was shown or closed. The fixture builds three counting dialogs,
 * which hide themselves in their first frame; a test then shows them with one of the options and
 * lets their animations run out. Showing and closing only start an animation, and the controller
 * acts on a close when that animation ends. Several tests depend on this delay, by looking in the
 * middle of it or by making one dialog's animation shorter than another's.
 */
#include "ui/dialog_controller.h"

#include <gtest/gtest.h>

#include "support/ui_fixture.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

using State = DialogAnimator::State;

// Counts what the framework asks of it.
class CountingDialog : public Dialog {
  public:
    // Each override counts the call and then passes it on; without the base call the dialog would
    // not animate and the controller would not hear of its end.
    void Show() override {
        ++shows;
        Dialog::Show();
    }
    void Close() override {
        ++closes;
        Dialog::Close();
    }
    // Runs when the close animation has ended, not when Close is called, so it can lag behind
    // `closes`. Hide does not reach it.
    void OnCloseComplete() override {
        ++closeCompletes;
        Dialog::OnCloseComplete();
    }
    int shows = 0;
    int closes = 0;
    int closeCompletes = 0;
};

class DialogControllerTest : public testing::UiTest {
  protected:
    DialogControllerTest() {
        screen.Stretch();
        a = &Build(DialogType::Shop);
        b = &Build(DialogType::Claim);
        c = &Build(DialogType::Settings);
        controller->onDialogsClosed = [this] { ++allClosed; };
        Frame();  // start hooks: the dialogs hide themselves
    }
    // Each dialog gets one button, which gives the tests something to press inside the panel.
    CountingDialog& Build(DialogType type) {
        ui::DialogBuilder builder(screen, type);
        builder.Button("okButton", "Ok", {0.5f, 0.8f});
        return builder.Finish<CountingDialog>();
    }
    static State StateOf(Dialog& d) { return d.animator->state(); }
    void Show(CountingDialog* d, DialogShow option) { controller->ShowDialog(d, option); }
    // Long enough for one animation at its default length, but not for a close followed by another
    // dialog's show.
    void Settle() { Advance(0.4); }
    std::vector<Dialog*> Stack() const { return controller->dialogs(); }

    engine::Node& screen = engine.root().AddChild("screen");
    CountingDialog* a = nullptr;
    CountingDialog* b = nullptr;
    CountingDialog* c = nullptr;
    // Filled in when the second screen is built, so it is null until that screen has loaded.
    CountingDialog* fresh = nullptr;
    int allClosed = 0;
};

TEST_F(DialogControllerTest, DialogsLiveHiddenUnderTheirKindsNamesAndAreFoundByKind) {
    EXPECT_FALSE(a->node().activeSelf());
    EXPECT_EQ(a->node().name(), "Shop");
    EXPECT_EQ(controller->GetDialog(DialogType::Claim), b);
    EXPECT_EQ(controller->GetDialog<CountingDialog>(DialogType::Settings), c);
    EXPECT_EQ(controller->GetDialog(DialogType::EndGame), nullptr);
    controller->ShowDialog(DialogType::EndGame, DialogShow::REPLACE_CURRENT);  // none of that kind: nothing
    EXPECT_FALSE(controller->IsDialogShowing());
}

TEST_F(DialogControllerTest, WithNoDialogOpenEveryOptionOpensTheDialog) {
    // SHOW_PREVIOUS first: it attaches nothing, so its close leaves the controller as it was.
    const DialogShow options[] = {DialogShow::SHOW_PREVIOUS, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING,
                                  DialogShow::REPLACE_CURRENT, DialogShow::STACK, DialogShow::OVER_CURRENT};
    for (DialogShow option : options) {
        SCOPED_TRACE(static_cast<int>(option));
        Show(a, option);
        EXPECT_TRUE(controller->IsDialogShowing());
        EXPECT_TRUE(controller->IsDialogShowing(DialogType::Shop));
        EXPECT_FALSE(a->IsShowing()) << "only once the show animation has ended";
        EXPECT_TRUE(a->node().activeSelf());
        // SHOW_PREVIOUS makes the dialog current without putting it on the stack, so it is showing
        // but not on top.
        bool pushed = option != DialogShow::SHOW_PREVIOUS;
        EXPECT_EQ(Stack().size(), pushed ? 1u : 0u);
        EXPECT_EQ(controller->IsDialogOnTop(a), pushed);
        Settle();
        EXPECT_TRUE(a->IsShowing());
        a->Close();
        Settle();
        EXPECT_FALSE(a->node().activeSelf());
        EXPECT_FALSE(a->IsShowing());
        // After SHOW_PREVIOUS the controller is not told of the close and still counts the dialog
        // as showing.
        EXPECT_EQ(controller->IsDialogShowing(), !pushed);
        // Reports the close by hand, so that the next round starts with no dialog open. This call
        // also brings the count of closings to five.
        if (!pushed) controller->OnOneDialogClosed(*a);
    }
    EXPECT_EQ(a->shows, 5);
    EXPECT_EQ(allClosed, 5);
}

TEST_F(DialogControllerTest, DontShowIfOthersShowingOpensNothingWhileAnotherIsCurrent) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Frame();
    // A dialog is current from the call that shows it until its close animation has ended, so one
    // that is still moving blocks this option too.
    Show(b, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);  // a still animating in
    EXPECT_EQ(b->shows, 0);
    Settle();
    a->Close();
    Frame();
    Show(b, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);  // a animating out
    EXPECT_EQ(b->shows, 0);
    EXPECT_EQ(controller->current(), a);
    Settle();
    Show(b, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(b->shows, 1);
}

TEST_F(DialogControllerTest, OverCurrentLeavesTheLowerDialogUpAndCurrentAgainWithoutASecondShow) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    Show(b, DialogShow::OVER_CURRENT);
    Settle();
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{a, b}));
    b->Close();
    Settle();
    EXPECT_EQ(controller->current(), a);
    // The lower dialog was never closed, so it becomes current again without another show.
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(StateOf(*a), State::Shown);
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{a}));
    EXPECT_EQ(allClosed, 0);
}

TEST_F(DialogControllerTest, StackHidesThePreviousDialogAndBringsItBackWhenTheNewOneCloses) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    Show(b, DialogShow::STACK);
    // Stacking closes the lower dialog at once but keeps its place in the stack, which is how it
    // can come back later.
    EXPECT_EQ(a->closes, 1);
    Settle();
    EXPECT_FALSE(a->node().activeSelf());
    EXPECT_EQ(controller->current(), b);
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{a, b}));
    b->Close();
    Settle();
    EXPECT_EQ(controller->current(), a);
    EXPECT_EQ(a->shows, 2);
    // The 0.4 s covered the upper dialog's close and only a part of this one's new show animation.
    EXPECT_EQ(StateOf(*a), State::Opening);
    Settle();
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{a}));
    EXPECT_EQ(allClosed, 0);
}

TEST_F(DialogControllerTest, ReplaceCurrentClosesEveryOpenDialogAndTheirLateEndsChangeNothing) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    Show(b, DialogShow::OVER_CURRENT);
    Settle();
    Show(c, DialogShow::REPLACE_CURRENT);
    // Both are closed, not just the upper one. Their animations end when `c` is already current,
    // so neither end takes anything off the stack or counts as the last close.
    EXPECT_EQ(a->closes, 1);
    EXPECT_EQ(b->closes, 1);
    Settle();
    EXPECT_EQ(a->closeCompletes, 1);
    EXPECT_EQ(b->closeCompletes, 1);
    EXPECT_EQ(controller->current(), c);
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{c}));
    EXPECT_EQ(allClosed, 0);
}

TEST_F(DialogControllerTest, TheLastCloseRunsOnDialogsClosedOnce) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    Show(b, DialogShow::OVER_CURRENT);
    Settle();
    b->Close();
    Settle();
    a->Close();
    Settle();
    // The upper dialog's close left the lower one current, so only the second close emptied the
    // stack.
    EXPECT_EQ(allClosed, 1);
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_TRUE(Stack().empty());
    Show(a, DialogShow::REPLACE_CURRENT);  // shown again: the controller attaches itself only once
    Settle();
    a->Close();
    Settle();
    EXPECT_EQ(allClosed, 2);
}

TEST_F(DialogControllerTest, BackKeyClosesBothVisibleDialogsAndTheLowerComesBackWhenItsCloseEndsFirst) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    Show(b, DialogShow::OVER_CURRENT);
    Settle();
    // The lower dialog now finishes closing well before the upper one, which keeps the default
    // length.
    a->animator->duration = 0.1;
    Back();
    EXPECT_EQ(a->closes, 1);
    EXPECT_EQ(b->closes, 1);
    Settle();
    // Its end was ignored while `b` was current; once `b` is gone it plays its show animation again.
    EXPECT_EQ(controller->current(), a);
    EXPECT_EQ(a->shows, 2);
    // One wait is enough for the upper dialog's close and this new show, since the show is also
    // cut to 0.1 s.
    EXPECT_TRUE(a->IsShowing());
    EXPECT_EQ(Stack(), (std::vector<Dialog*>{a}));
    EXPECT_EQ(allClosed, 0);
}

TEST_F(DialogControllerTest, BackKeyClosesBothVisibleDialogsAndNoneIsLeftWhenTheUpperEndsFirst) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    Show(b, DialogShow::OVER_CURRENT);
    Settle();
    b->animator->duration = 0.1;
    Back();
    // Past the upper dialog's 0.1 s, but short of the end of the lower one's close.
    Advance(0.15);
    EXPECT_EQ(controller->current(), a) << "current again while still closing";
    Settle();
    EXPECT_FALSE(controller->IsDialogShowing());
    // It was still closing when it became current, so it is not shown again, and its own end now
    // counts as the last close.
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(allClosed, 1);
}

TEST_F(DialogControllerTest, APressOnThePanelKeepsTheDialogAndAPressBesideItClosesItOneFrameLater) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    Click(*a->node().Find("Panel/okButton"));
    // `background` is the area that counts as inside the dialog, here the panel and not the dimmer
    // around it.
    Click(*a->background);
    EXPECT_EQ(a->closes, 0);
    // Queued by hand so that the frames can be counted: the first one sees the press and the
    // second closes the dialog.
    engine.input().QueuePointerDown({540, 150});  // on the dimmer, above the panel
    Frame();
    EXPECT_EQ(a->closes, 0);
    Frame();
    EXPECT_EQ(a->closes, 1);
}

TEST_F(DialogControllerTest, ADialogWithoutBackgroundTakesEveryPressAsOutside) {
    a->background = nullptr;
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    // Even the middle of the panel counts as outside, because there is no area to compare the
    // press with.
    Press(a->node().Find("Panel")->ScreenRect().Center());
    EXPECT_EQ(a->closes, 1);
}

TEST_F(DialogControllerTest, EscapeAndOutsidePressesCanBeTurnedOff) {
    a->enableEscape = false;
    a->closeIfClickOutside = false;
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    Back();
    // The same point closes the dialog when outside presses are left on.
    Press({540, 150});
    EXPECT_EQ(a->closes, 0);
}

// The input that opened a dialog is not meant for it, and a closing dialog does not close again (its
// close effects would repeat).
TEST_F(DialogControllerTest, BackKeyThatOpensADialogDoesNotCloseItAndAClosingDialogIgnoresTheNext) {
    struct Opener : engine::Behaviour {
        Dialog* dialog = nullptr;
        void Update(float) override {
            auto* dialogs = DialogController::instance;
            // Without the check for an open dialog, the later back keys would ask for the dialog
            // again while it is up.
            if (engine::Engine::Get().input().backKeyDown() && !dialogs->IsDialogShowing())
                dialogs->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
        }
    };
    // Created before the dialog, so that in a frame the opener's update runs first.
    auto& opener = screen.AddChild("opener").Add<Opener>();
    // The fixture's dialogs are older than the opener and would update before it, so a new one is
    // needed for this order.
    CountingDialog& leave = Build(DialogType::LeaveGame);
    opener.dialog = &leave;
    Frame();
    // The dialog is shown in the middle of this frame, while the key still reads as down when its
    // own update comes.
    Back();
    EXPECT_EQ(leave.shows, 1);
    EXPECT_EQ(leave.closes, 0);
    Settle();
    Back();
    EXPECT_EQ(leave.closes, 1);
    // Moves into the close animation, so the next key arrives while the dialog is closing but not
    // yet gone.
    Frame();
    Back();
    EXPECT_EQ(leave.closes, 1);
}

TEST_F(DialogControllerTest, HideDeactivatesAtOnceAndTellsNobody) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    a->Hide();
    Settle();
    EXPECT_FALSE(a->node().activeSelf());
    EXPECT_FALSE(a->IsShowing());
    EXPECT_EQ(a->closeCompletes, 0);
    // The controller learns of a close only from its completion, so after Hide it still takes the
    // dialog as current.
    EXPECT_EQ(controller->current(), a);
}

TEST_F(DialogControllerTest, CloseDialogClosesOnlyTheCurrentKind) {
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    // Another kind is current, so the call does nothing.
    controller->CloseDialog(DialogType::Claim);
    EXPECT_EQ(a->closes, 0);
    controller->CloseDialog(DialogType::Shop);
    EXPECT_EQ(a->closes, 1);
    Settle();
    controller->CloseCurrentDialog();  // none open: nothing to close
    EXPECT_EQ(a->closes, 1);
}

TEST_F(DialogControllerTest, AScreenChangeEmptiesTheStackAndTheOldCurrentCountsAsAbsent) {
    // The second screen holds only a Shop dialog, so a lookup that still found the old screen's
    // Claim would be noticed.
    engine.scenes().Register(1, [this](engine::Node& root) {
        ui::DialogBuilder builder(root, DialogType::Shop);
        fresh = &builder.Finish<CountingDialog>();
    });
    int opened = 0;
    a->onDialogOpened.Add([&](Dialog&) { ++opened; });
    Show(a, DialogShow::REPLACE_CURRENT);
    Settle();
    engine.scenes().Load(1);
    // The load is carried out in this frame. From here on the test looks at `fresh` and no longer
    // at `a`.
    Frame();
    EXPECT_FALSE(controller->IsDialogShowing());
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(controller->GetDialog(DialogType::Shop), fresh);
    EXPECT_EQ(controller->GetDialog(DialogType::Claim), nullptr);
    controller->ShowDialog(DialogType::Shop, DialogShow::STACK);
    EXPECT_EQ(fresh->shows, 1);
    // The handler belongs to the old Shop dialog alone, so showing the new one does not raise the
    // count.
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace quiz
