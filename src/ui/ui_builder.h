#pragma once
// Builds widgets and dialogs from C++ in the house look (night-studio palette: navy to violet, gold
// accents, silver-blue rims). Names follow the screens' rules: a dialog's node is its kind's name, a
// button bound to OnXClick is "xButton", a widget held by a field has the field's name.
//
//   ui::DialogBuilder b(root, DialogType::LeaveGame);
//   b.Title("LeaveGameTitle");
//   b.Message("ExitGameMess");
//   b.Button("yesButton", "Yes", {0.28f, 0.84f});
//   b.Button("noButton", "No", {0.72f, 0.84f}, ui::kSecondaryButton);
//   auto& dialog = b.Finish<LeaveGameDialog>();
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "ui/dialog.h"
#include "ui/dialog_type.h"

namespace quiz {
class OkDialog;
class YesNoDialog;
class QuitGameDialog;
class PauseDialog;
class OnOffSwitch;
class Toast;
}  // namespace quiz

namespace quiz::ui {

inline constexpr engine::Color kNavy = engine::Color::Hex(0x0B1030);
inline constexpr engine::Color kViolet = engine::Color::Hex(0x2A0B4F);
inline constexpr engine::Color kGold = engine::Color::Hex(0xF5C542);
inline constexpr engine::Color kSilverBlue = engine::Color::Hex(0xA9C1E8);
inline constexpr engine::Color kLightText = engine::Color::Hex(0xD8E2FA);
inline constexpr engine::Color kDarkText = engine::Color::Hex(0x2A1A00);
inline constexpr engine::Color kDim = engine::Color::Black(0.65f);

inline constexpr const char* kPrimaryButton = "button_gold";
inline constexpr const char* kSecondaryButton = "button_silver";

// A child named `name` whose centre stands at `center` of its parent's rectangle, measured from the
// parent's top left corner, with `size`: for laying a screen out from a drawing.
engine::Node& PlaceAt(engine::Node& parent, std::string name, engine::Vec2 center, engine::Vec2 size);
// A picture that lets presses through to what is under it.
engine::Image& AddPicture(engine::Node& node, std::string sprite, engine::Color color = {});
// A text child named `name` at `anchor` of its parent, bound to `phrase` unless that is empty.
engine::Text& AddText(engine::Node& parent, std::string name, std::string phrase, engine::Vec2 anchor,
                      engine::Vec2 size, float fontSize = 48, engine::Color color = kLightText);
// The space a button's label keeps from each end, as a share of the button's height.
inline constexpr float kButtonLabelInset = 0.3f;
// A button child named `name` with a sprite and a "label" text bound to `phrase` (none when empty).
engine::Button& AddButton(engine::Node& parent, std::string name, std::string phrase, engine::Vec2 anchor,
                          engine::Vec2 size = {360, 130}, std::string sprite = kPrimaryButton);

// One dialog: a node named after its kind that dims the whole screen, with the panel "Panel" (its
// background, the part that counts as inside) in the middle. Anchors below are points of the panel.
class DialogBuilder {
  public:
    DialogBuilder(engine::Node& parent, DialogType type, engine::Vec2 panelSize = {900, 760});

    engine::Node& node() { return node_; }
    engine::Node& panel() { return panel_; }

    // "title" near the top of the panel, gold.
    engine::Text& Title(std::string phrase);
    // "message" in the middle of the panel, wrapped.
    engine::Text& Message(std::string phrase);
    engine::Button& Button(std::string name, std::string phrase, engine::Vec2 anchor,
                           engine::Vec2 size = {360, 130}, std::string sprite = kPrimaryButton);
    // "closeButton", the round cross at the panel's top right corner.
    engine::Button& CloseButton();
    // An on/off switch named `name` with a label at its left.
    OnOffSwitch& Switch(std::string name, std::string phrase, engine::Vec2 anchor);

    // Adds the dialog component last, so that its start hook finds every widget.
    template <class T>
    T& Finish() {
        T& dialog = node_.Add<T>();
        dialog.dialogType = type_;
        dialog.background = &panel_;
        return dialog;
    }

  private:
    DialogType type_;
    engine::Node& node_;
    engine::Node& panel_;
};

// The framework's dialogs in the house look.
OkDialog& BuildOkDialog(engine::Node& parent, DialogType type, std::string titlePhrase,
                        std::string messagePhrase);
YesNoDialog& BuildYesNoDialog(engine::Node& parent, DialogType type, std::string titlePhrase,
                              std::string messagePhrase);
QuitGameDialog& BuildQuitGameDialog(engine::Node& parent, DialogType type);
PauseDialog& BuildPauseDialog(engine::Node& parent);
// The screen's toast panel, near the bottom.
Toast& BuildToast(engine::Node& parent);

}  // namespace quiz::ui
