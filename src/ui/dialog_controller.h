#pragma once
// Decides which dialog is on top. It keeps the open dialogs on a stack (the latest pushed on top) and
// shows a dialog relative to the current one in five ways (DialogShow). Dialogs are found by kind in the
// current screen. One controller serves whichever screen is current: put it on a persistent node.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "ui/dialog.h"

namespace quiz {

class DialogController : public engine::Behaviour {
  public:
    // The live controller; none before one is created or after it is destroyed.
    static DialogController* instance;

    // Runs after every show.
    std::function<void()> onDialogsOpened;
    // Runs when the last open dialog has closed.
    std::function<void()> onDialogsClosed;

    void Awake() override;
    ~DialogController() override;

    // The first live dialog of the current screen of this kind; none when the screen has none. Callers
    // that set fields on it check the result.
    Dialog* GetDialog(DialogType type) const;
    template <class T>
    T* GetDialog(DialogType type) const {
        return dynamic_cast<T*>(GetDialog(type));
    }
    void ShowDialog(DialogType type, DialogShow option) { ShowDialog(GetDialog(type), option); }
    // For buttons in screen data: shown only when no other dialog is.
    void ShowDialog(int type) {
        ShowDialog(GetDialog(static_cast<DialogType>(type)), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    }
    // Showing none does nothing.
    void ShowDialog(Dialog* dialog, DialogShow option);
    void CloseCurrentDialog();
    // Closes the current dialog when it is of this kind.
    void CloseDialog(DialogType type);
    // A dialog is current (also while it animates in or out).
    bool IsDialogShowing() const { return current() != nullptr; }
    bool IsDialogShowing(DialogType type) const;
    bool IsDialogOnTop(const Dialog* dialog) const;

    void OnOneDialogOpened(Dialog& dialog);
    void OnOneDialogClosed(Dialog& dialog);

    // The dialog on top; none when there is none or the one it named was destroyed with its screen.
    Dialog* current() const;
    // The open dialogs, bottom first (destroyed ones left out).
    std::vector<Dialog*> dialogs() const;

  private:
    struct Ref {
        Dialog* dialog = nullptr;
        std::weak_ptr<const void> alive;
        Ref() = default;
        explicit Ref(Dialog* d) : dialog(d), alive(d != nullptr ? d->Weak() : std::weak_ptr<const void>{}) {}
        Dialog* get() const { return dialog != nullptr && !alive.expired() ? dialog : nullptr; }
    };
    void OnSceneLoaded();

    Ref current_;
    std::vector<Ref> dialogs_;
    engine::Connection sceneLoaded_;
};

}  // namespace quiz
