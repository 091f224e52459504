/*
 * Keeps one current dialog and a stack of open ones, and steps back through the stack as dialogs
 * close. ShowDialog makes a dialog current, listens to it and pushes it, then starts its show.
 * When that dialog reports its close, OnOneDialogClosed pops it and shows the one below through
 * SHOW_PREVIOUS, which does not push again. The current dialog and the stack entries are held
 * through expiring references, so a destroyed dialog reads as null.
 */
#include "ui/dialog_controller.h"

#include "engine/engine.h"

namespace quiz {

DialogController* DialogController::instance = nullptr;

void DialogController::Awake() {
    instance = this;
    if (engine::Engine::Exists()) {
        sceneLoaded_ = engine::Engine::Get().scenes().loaded.Connect([this](int) { OnSceneLoaded(); });
    }
}

DialogController::~DialogController() {
    // A later controller may have put itself in `instance` in its Awake; then that one must stay
    // registered.
    if (instance == this) instance = nullptr;
}

// The old screen's dialogs are gone. `current` is left as it is: the dialog it named died with its
// screen and counts as absent, while one that the new screen's builder already showed stays current.
void DialogController::OnSceneLoaded() {
    // A dialog that outlived the change loses all its listeners, not only this controller's, so
    // its later close no longer reaches OnOneDialogClosed.
    for (auto& ref : dialogs_) {
        if (Dialog* dialog = ref.get()) {
            dialog->onDialogOpened.Clear();
            dialog->onDialogClosed.Clear();
        }
    }
    dialogs_.clear();
}

Dialog* DialogController::current() const {
    return current_.get();
}

std::vector<Dialog*> DialogController::dialogs() const {
    std::vector<Dialog*> out;
    for (auto& ref : dialogs_) {
        if (Dialog* d = ref.get()) out.push_back(d);
    }
    return out;
}

Dialog* DialogController::GetDialog(DialogType type) const {
    if (!engine::Engine::Exists()) return nullptr;
    engine::Node& root = engine::Engine::Get().root();
    for (Dialog* dialog : Dialog::LiveDialogs()) {
        // A dialog whose node is already marked for destruction is still in the live list, so it
        // is passed over here.
        if (dialog->dialogType != type || dialog->node().destroying()) continue;
        if (&dialog->node().TreeRoot() == &root) return dialog;
    }
    return nullptr;
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (dialog == nullptr) return;
    bool push = true;
    if (Dialog* shown = current()) {
        switch (option) {
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                return;
            case DialogShow::REPLACE_CURRENT: {
                auto open = dialogs_;  // a Close may show or close other dialogs
                for (auto it = open.rbegin(); it != open.rend(); ++it) {
                    if (Dialog* d = it->get()) d->Close();
                }
                // The replaced dialogs leave the stack at once, while their close animations still
                // run. When these end, `current_` names the new dialog and OnOneDialogClosed
                // ignores them.
                dialogs_.clear();
                break;
            }
            case DialogShow::STACK:
                // The closing dialog keeps its place on the stack: Pause, then Shop with STACK,
                // gives [Pause, Shop]. Closing Shop leaves [Pause], and Pause is shown again.
                shown->Close();
                break;
            case DialogShow::SHOW_PREVIOUS:
            case DialogShow::OVER_CURRENT:
                break;
        }
    }
    current_ = Ref(dialog);
    // The dialog below is still on the stack with its listeners; pushing it again would leave it
    // there twice.
    if (option == DialogShow::SHOW_PREVIOUS) push = false;
    if (push) {
        dialog->onDialogOpened.Add(this, [this](Dialog& d) { OnOneDialogOpened(d); });
        dialog->onDialogClosed.Add(this, [this](Dialog& d) { OnOneDialogClosed(d); });
        dialogs_.push_back(Ref(dialog));
    }
    if (!dialog->IsShowing()) dialog->Show();
    if (onDialogsOpened) onDialogsOpened();
}

void DialogController::CloseCurrentDialog() {
    if (Dialog* d = current()) d->Close();
}

void DialogController::CloseDialog(DialogType type) {
    if (Dialog* d = current(); d != nullptr && d->dialogType == type) d->Close();
}

bool DialogController::IsDialogShowing(DialogType type) const {
    Dialog* d = current();
    return d != nullptr && d->dialogType == type;
}

bool DialogController::IsDialogOnTop(const Dialog* dialog) const {
    if (current() == nullptr || dialogs_.empty()) return false;
    return dialogs_.back().get() == dialog;
}

void DialogController::OnOneDialogOpened(Dialog& /*dialog*/) {}

void DialogController::OnOneDialogClosed(Dialog& dialog) {
    if (&dialog != current()) return;  // replaced, stacked over, or covered and closed by itself
    // Emptied before the callback, so onDialogsClosed already finds no dialog current and may show
    // a new one.
    current_ = Ref();
    if (!dialogs_.empty()) dialogs_.pop_back();
    // A dialog below that went away with nothing else cannot come back.
    while (!dialogs_.empty() && dialogs_.back().get() == nullptr) dialogs_.pop_back();
    if (dialogs_.empty()) {
        if (onDialogsClosed) onDialogsClosed();
        return;
    }
    ShowDialog(dialogs_.back().get(), DialogShow::SHOW_PREVIOUS);
}

}  // namespace quiz
