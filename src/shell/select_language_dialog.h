#pragma once
// The language dialog of the very first start: one button per language, each labelled with the
// language's own name in its own script. A press takes the language at once (every bound text switches
// while the dialog is still open) and moves the highlight onto the button; closing the dialog, however
// it closes, stores the language shown, so that it is not asked again.
#include <vector>

#include "engine/node.h"
#include "ui/dialog.h"

namespace quiz {

class SelectLanguageDialog : public Dialog {
  public:
    // The container whose children are the language buttons.
    engine::Node* languageButtons = nullptr;
    // Moved onto the selected button.
    engine::Node* highlight = nullptr;
    // For the child at position i of languageButtons, the language index it selects.
    std::vector<int> languageIndexes;

    void Start() override;
    void OnButtonClick(engine::Node& button);
    void OnCloseClick();
    void OnCloseComplete() override;

  private:
    void MoveHighlight(const engine::Node& button);
    void Colour(engine::Node& button, bool selected);
};

// The buttons in the order of the languages' own names, Latin script first, then Cyrillic, Arabic and
// Devanagari: Deutsch, English, Español, Français, Italiano, Magyar, Português, Română, Tiếng Việt,
// Русский, العربية, हिन्दी. The settings dialog lists them in the same order.
const std::vector<int>& LanguageOrder();
// Each language's name in itself, by language index.
const char* LanguageAutonym(int languageIndex);

// Under `parent` (the home screen's dialogs), hidden: "SelectLanguage" with the title, the container
// "languageButtons" of "languageButton0" … "languageButton11", "highlight", "okButton" and
// "closeButton".
SelectLanguageDialog& BuildSelectLanguageDialog(engine::Node& parent);

}  // namespace quiz
