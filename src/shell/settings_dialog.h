#pragma once
// The settings dialog of the home screen: the language list, the music, the sound, "More time to
// answer" (the relaxed timer, from the next question on) and the host-voice switches, each stored and
// in force at once, and the close button. A language chosen in the list switches every text at once;
// when the dialog closes on another language than it opened with, the question caches are emptied and
// the choice is reported.
#include <functional>
#include <vector>

#include "engine/event.h"
#include "ui/dialog.h"

namespace engine {
class Node;
}

namespace quiz {

class ButtonMusicToggle;
class ButtonSoundToggle;
class Dropdown;

class SettingsDialog : public Dialog {
  public:
    Dropdown* dropdown = nullptr;
    // For entry i of the list, the language index it selects.
    std::vector<int> languageIndexes;
    // The stored language index when the dialog was shown.
    int langIndex = 0;
    ButtonMusicToggle* musicToggle = nullptr;
    ButtonSoundToggle* soundToggle = nullptr;
    // Empties the question caches, which belong to the question bank (set where the screens are joined).
    std::function<void()> emptyQuestionCaches;

    void Start() override;
    void Show() override;
    void Close() override;
    void OnCloseClick();
    // The first entry of `languageIndex`; entry 1 when the list lacks it.
    int GetDropdownIndex(int languageIndex) const;
    void DropdownChanged(int entry);

  private:
    engine::Connection dropdownChanged_;
};

// Under `parent` (the home screen's dialogs), hidden: "Settings" with "languageDropdown" (its list
// "languageList" of "languageEntry0" … "languageEntry11", in the language dialog's order),
// "musicToggle", "soundToggle", "relaxedTimerToggle", "mcToggle" and "closeButton".
SettingsDialog& BuildSettingsDialog(engine::Node& parent);

}  // namespace quiz
