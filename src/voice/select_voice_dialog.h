#pragma once
// The voice dialog of the play screen: the host-voice switch, the list of the language's voices (or, when
// the engine cannot speak the language, how to install it), and the close button. Closing it reports
// the voice in use and, when the switch moved while it was open, the switch.
#include "engine/node.h"
#include "ui/dialog.h"
#include "ui/scroll_list.h"
#include "ui/t_button.h"

namespace quiz {

class SelectVoiceDialog : public Dialog {
  public:
    // The host-voice setting when the dialog was shown.
    bool mcEnabled = true;
    ScrollList* voiceScrollRect = nullptr;

    void Start() override;
    void Show() override;
    void Close() override;
};

// The dialog's widgets, for the voice catalogue and the screen that wires them.
struct SelectVoiceWidgets {
    SelectVoiceDialog* dialog = nullptr;
    engine::Node* frameSelectVoice = nullptr;
    ScrollList* voiceScrollRect = nullptr;
    engine::Node* entryTemplate = nullptr;
    engine::Node* installLangMsg1 = nullptr;
    engine::Node* installLangMsg2 = nullptr;
    engine::Node* installLangBtnSetting = nullptr;
    ButtonMCToggle* mcToggle = nullptr;
};

// Under `parent` (the screen's dialogs), hidden: "SelectVoice" with its panel "frameSelectVoice",
// "mcToggle", "voiceScrollRect" (entries "voiceButton0" …), the hints "installLangMsg1" and
// "installLangMsg2", "installLangBtnSetting" and "closeButton".
SelectVoiceWidgets BuildSelectVoiceDialog(engine::Node& parent);

}  // namespace quiz
