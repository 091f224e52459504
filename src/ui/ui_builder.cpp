/*
 * Assembles dialogs, buttons, texts and the toast panel from nodes and components. DialogBuilder
 * makes a dimmed node with a panel in it, its methods fill the panel, and Finish comes last and
 * gives the dialog. Anchors are fractions of the parent, with y running downwards. Some node names
 * are part of the contract: PauseDialog finds its switches by "music" and "sound".
 */
#include "ui/ui_builder.h"

#include <algorithm>

#include "engine/keyboard.h"
#include "ui/ok_dialog.h"
#include "ui/on_off_switch.h"
#include "ui/pause_dialog.h"
#include "ui/right_to_left_mirror.h"
#include "ui/toast.h"
#include "ui/yes_no_dialog.h"

namespace quiz::ui {

using engine::Color;
using engine::Node;
using engine::Vec2;

Node& PlaceAt(Node& parent, std::string name, Vec2 center, Vec2 size) {
    Node& node = parent.AddChild(std::move(name));
    // Anchored to the parent's top left corner, so the position is in units rather than a fraction
    // of the parent.
    node.SetAnchor({0, 0});
    node.SetPosition(center);
    node.SetSize(size);
    return node;
}

engine::Image& AddPicture(Node& node, std::string sprite, Color color) {
    auto& image = node.Add<engine::Image>(std::move(sprite), color);
    // The picture takes no presses, so laying it over a button does not block the button.
    image.raycastTarget = false;
    return image;
}

engine::Text& AddText(Node& parent, std::string name, std::string phrase, Vec2 anchor, Vec2 size,
                      float fontSize, Color color) {
    Node& node = parent.AddChild(std::move(name));
    node.SetAnchor(anchor);
    node.SetSize(size);
    auto& text = node.Add<engine::Text>(std::string(), fontSize, color);
    // An empty phrase leaves the text blank and unbound, for a caller that sets it directly.
    if (!phrase.empty()) text.SetPhrase(std::move(phrase));
    return text;
}

engine::Button& AddButton(Node& parent, std::string name, std::string phrase, Vec2 anchor, Vec2 size,
                          std::string sprite) {
    Node& node = parent.AddChild(std::move(name));
    node.SetAnchor(anchor);
    node.SetSize(size);
    // Compared here because sprite is moved from on the next line; the result picks the lettering
    // colour further down.
    bool gold = sprite == kPrimaryButton;
    node.Add<engine::Image>(std::move(sprite));
    auto& button = node.Add<engine::Button>();
    if (!phrase.empty()) {
        // Clear of the rounded ends: a text that reaches into them looks jammed against the rim.
        Node& label = node.AddChild("label");
        label.Stretch(12);
        // The size of a stretched node is a difference from its parent's, hence the negative
        // values: -24 keeps 12 clear above and below, and each side gets 12 or the share of the
        // height, whichever is larger.
        label.SetSize({-2 * std::max(12.0f, size.y * kButtonLabelInset), -24});
        // The lettering follows the height of the button: 130 high gives a font size of 46.8.
        auto& text = label.Add<engine::Text>(std::string(), size.y * 0.36f, gold ? kDarkText : kNavy);
        text.SetFont(engine::FontRole::Bold);
        // On a single line a long translation has to shrink instead of wrapping, down to 24 at the
        // least.
        text.SetWrap(false);
        text.SetMinFontSize(24);
        text.SetPhrase(std::move(phrase));
    }
    return button;
}

// panel_ is created under node_, so node_ must stay declared before it in the class: members are
// initialized in the order of declaration.
DialogBuilder::DialogBuilder(Node& parent, DialogType type, Vec2 panelSize)
    : type_(type),
      node_(parent.AddChild(std::string(DialogTypeName(type)))),
      panel_(node_.AddChild("Panel")) {
    node_.Stretch();
    node_.Add<engine::Image>(std::string(), kDim);  // the dimmer takes presses outside the panel
    panel_.SetSize(panelSize);
    // Its rim, border and top sheen round off within 66 of its 900 units at each end.
    panel_.Add<engine::Image>("dialog_panel").SetSlicedEnds(72, 72);
}

engine::Text& DialogBuilder::Title(std::string phrase) {
    Vec2 size = panel_.size();
    // On a panel of 900 by 700 this gives a box of 760 by 110, anchored 91 below the top.
    auto& text = AddText(panel_, "title", std::move(phrase), {0.5f, 0.13f}, {size.x - 140, 110}, 64, kGold);
    text.SetFont(engine::FontRole::Bold);
    text.SetMinFontSize(32);
    return text;
}

engine::Text& DialogBuilder::Message(std::string phrase) {
    Vec2 size = panel_.size();
    auto& text =
        AddText(panel_, "message", std::move(phrase), {0.5f, 0.45f}, {size.x - 120, size.y * 0.45f}, 46);
    text.SetMinFontSize(28);
    return text;
}

engine::Button& DialogBuilder::Button(std::string name, std::string phrase, Vec2 anchor, Vec2 size,
                                      std::string sprite) {
    return AddButton(panel_, std::move(name), std::move(phrase), anchor, size, std::move(sprite));
}

engine::Button& DialogBuilder::CloseButton() {
    Node& node = panel_.AddChild("closeButton");
    node.SetAnchor({1, 0});
    // Shifted 28 to the left and 28 down from the panel's top right corner.
    node.SetPosition({-28, 28});
    node.SetSize({110, 110});
    node.Add<engine::Image>("button_close");
    return node.Add<engine::Button>();
}

OnOffSwitch& DialogBuilder::Switch(std::string name, std::string phrase, Vec2 anchor) {
    Vec2 size = panel_.size();
    // The label takes a copy of the name ("music" gives "musicLabel"), which is moved only
    // afterwards, for the switch. Sharing anchor.y keeps the two on one row.
    auto& label =
        AddText(panel_, name + "Label", std::move(phrase), {0.36f, anchor.y}, {size.x * 0.5f, 100}, 50);
    // RightToLeftMirror turns left into right but skips centred texts, so the label needs a side.
    label.SetAlign(engine::HAlign::Left);
    Node& node = panel_.AddChild(std::move(name));
    node.SetAnchor(anchor);
    node.SetSize({200, 100});
    node.Add<engine::Image>("switch_on");
    // Added before OnOffSwitch, whose Awake listens to the Button it finds on the node.
    node.Add<engine::Button>();
    return node.Add<OnOffSwitch>();
}

OkDialog& BuildOkDialog(Node& parent, DialogType type, std::string titlePhrase, std::string messagePhrase) {
    DialogBuilder b(parent, type, {900, 700});
    b.Title(std::move(titlePhrase));
    b.Message(std::move(messagePhrase));
    engine::BindKeys(b.Button("okButton", "Ok", {0.5f, 0.83f}), {"return", "space"});
    return b.Finish<OkDialog>();
}

namespace {
// The layout is the same for each T; the type only decides which dialog Finish gives back.
template <class T>
T& BuildTwoButtons(Node& parent, DialogType type, std::string titlePhrase, std::string messagePhrase,
                   std::string yesPhrase, std::string noPhrase) {
    DialogBuilder b(parent, type, {900, 700});
    b.Title(std::move(titlePhrase));
    b.Message(std::move(messagePhrase));
    engine::BindKeys(b.Button("yesButton", std::move(yesPhrase), {0.28f, 0.83f}), {"return", "space"});
    b.Button("noButton", std::move(noPhrase), {0.72f, 0.83f}, {360, 130}, kSecondaryButton);
    return b.Finish<T>();
}
}  // namespace

YesNoDialog& BuildYesNoDialog(Node& parent, DialogType type, std::string titlePhrase,
                              std::string messagePhrase) {
    return BuildTwoButtons<YesNoDialog>(parent, type, std::move(titlePhrase), std::move(messagePhrase), "Yes",
                                        "No");
}

QuitGameDialog& BuildQuitGameDialog(Node& parent, DialogType type) {
    return BuildTwoButtons<QuitGameDialog>(parent, type, "QuitGameTitle", "QuitGameMess", "Yes", "No");
}

PauseDialog& BuildPauseDialog(Node& parent) {
    DialogBuilder b(parent, DialogType::Pause, {900, 820});
    b.Title("PauseTitle");
    b.Switch("music", "Music", {0.74f, 0.36f});
    b.Switch("sound", "Sound", {0.74f, 0.54f});
    b.Button("yesButton", "Menu", {0.28f, 0.84f}, {360, 130}, kSecondaryButton);
    // The keys go to Resume, the no button, unlike in the other two-button dialogs, so return or
    // space continues the game instead of leaving it.
    engine::BindKeys(b.Button("noButton", "Resume", {0.72f, 0.84f}), {"return", "space"});
    // On the panel it moves the children and leaves the panel in place: a switch goes from 0.74 to
    // 0.26 and its label from 0.36 to 0.64.
    b.panel().Add<RightToLeftMirror>();  // Arabic reads each switch's label first, at the right
    auto& dialog = b.Finish<PauseDialog>();
    dialog.enableAd = false;  // opened during a question
    return dialog;
}

Toast& BuildToast(Node& parent) {
    Node& node = parent.AddChild("Toast");
    node.SetAnchor({0.5f, 0.82f});
    node.SetSize({0, 0});
    Node& background = node.AddChild("Background");
    // A starting size, like the message's below: Toast fits both to the measured text once a
    // message is shown.
    background.SetSize({400, 120});
    auto& image = background.Add<engine::Image>("toast_panel");
    image.raycastTarget = false;  // a message never stands in the way of a press
    Node& message = background.AddChild("Message");
    message.SetSize({300, 60});
    auto& text = message.Add<engine::Text>(std::string(), 44, kLightText);
    auto& toast = node.Add<Toast>();
    // Toast tests both pointers for null when it uses them, so they can be set after the component
    // is added.
    toast.backgroundTransform = &background;
    toast.messageTransform = &text;
    return toast;
}

}  // namespace quiz::ui
