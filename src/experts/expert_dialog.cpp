/*
 * Builds the list of experts and the detail view of one expert, and sells unlocks and upgrades. A
 * tap on an entry passes its index to the list dialog, which fills the detail and shows it on top;
 * the detail's button leads through Buy to a currency purchase that raises the stored level.
 * Levels are not kept in the widgets: each refresh reads them again from ExpertManager, so after a
 * change the matching update method has to run. InitExpert must come before the detail is shown,
 * and closing the detail refreshes the list.
 */
#include "experts/expert_dialog.h"

#include <algorithm>

#include "economy/currency_controller.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "experts/sprite_controller.h"
#include "platform/text_format.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_state.h"
#include "ui/phrases.h"
#include "ui/timer.h"
#include "ui/toast.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

using engine::Color;
using engine::FontRole;
using engine::HAlign;
using engine::Node;
using engine::Vec2;

constexpr int kColumns = 3;
constexpr Vec2 kItemSize{290, 390};
// The step is the entry size plus a gap of 15 both ways, so three columns take 915 of the panel's
// 1000.
constexpr Vec2 kItemStep{305, 405};
constexpr Vec2 kSkillIconSize{52, 52};
constexpr float kSkillIconStep = 60;
constexpr float kListTop = 200;
// Room for three rows, which nine experts fill in three columns: 200 + 405 * 3 + 60 = 1475.
constexpr Vec2 kListPanel{1000, kListTop + kItemStep.y * 3 + 60};

constexpr Vec2 kDetailPanel{860, 1180};
constexpr float kSkillRowsTop = 590;
constexpr Vec2 kSkillRow{600, 92};
constexpr float kStarSize = 62;
constexpr float kStarStep = 76;

// A locked expert's portrait is shown greyed.
constexpr Color kLockedTint{0.45f, 0.45f, 0.5f, 1};

// An expert without skills, such as the empty one GetExpert returns for a bad index, falls back to
// MAX_LEVEL, because there is no first skill to measure.
int TopLevel(const ExpertInfo& expert) {
    // The highest level is the length of the skills' strength tables.
    return expert.skills.empty() ? ExpertManager::MAX_LEVEL
                                 : static_cast<int>(expert.skills.front().skillLevel.size());
}

// Text stays on one line and may shrink to 60% of its size, so a caption of size 34 goes down to
// 20.4 at the least. Callers that need several lines turn wrapping on again afterwards.
engine::Text& Label(Node& parent, std::string name, std::string phrase, Vec2 anchor, Vec2 size, float font,
                    Color color, FontRole role = FontRole::Regular) {
    auto& text = ui::AddText(parent, std::move(name), std::move(phrase), anchor, size, font, color);
    text.SetFont(role);
    text.SetWrap(false);
    text.SetMinFontSize(font * 0.6f);
    return text;
}

// Builds the widgets of one entry but gives it neither content nor place: SpawnExpert positions it
// and InitExpert fills it. The anchor at the top centre of the container is what SpawnExpert's
// coordinates are measured from.
ExpertItem& MakeItem(Node& content, const std::string& name) {
    Node& node = content.AddChild(name);
    node.SetAnchor({0.5f, 0});
    node.SetSize(kItemSize);
    node.Add<engine::Image>("expert_card");
    auto& button = node.Add<engine::Button>();
    auto& item = node.Add<ExpertItem>();

    Node& portrait = node.AddChild("image");
    portrait.SetAnchor({0.5f, 0.31f});
    portrait.SetSize({200, 200});
    item.image = &ui::AddPicture(portrait, std::string());
    item.image->SetPreserveAspect(true);
    Node& lock = portrait.AddChild("lockIcon");
    lock.SetAnchor({0.86f, 0.84f});
    lock.SetSize({70, 84});
    ui::AddPicture(lock, "bet_lock");
    item.lockIcon = &lock;

    item.nameTxt = &Label(node, "nameTxt", {}, {0.5f, 0.635f}, {270, 56}, 34, ui::kGold, FontRole::Bold);
    item.levelTxt = &Label(node, "levelTxt", {}, {0.5f, 0.735f}, {260, 44}, 30, ui::kSilverBlue);

    Node& skills = node.AddChild("skillContent");
    skills.SetAnchor({0.5f, 0.865f});
    skills.SetSize({270, kSkillIconSize.y});
    item.skillContent = &skills;
    // Icons start at the centre of the strip; UpdateInfo then shifts each one sideways and picks
    // its sprite.
    item.skillTemplate = [](Node& parent) -> engine::Image& {
        Node& icon = parent.AddChild("skill");
        icon.SetAnchor({0.5f, 0.5f});
        icon.SetSize(kSkillIconSize);
        auto& picture = ui::AddPicture(icon, std::string());
        picture.SetPreserveAspect(true);
        return picture;
    };
    // The listener refers to the component on the button's own node, and OnClick looks up the
    // callback at the press, so onClick can be set after the entry is made.
    button.AddListener([&item] { item.OnClick(); });
    return item;
}

// The number in the row's name is the count of children already in the container, which includes
// old rows still waiting to be destroyed. Code that needs a row's place should use skills_, not
// the name.
SkillItem& MakeSkillRow(Node& content) {
    Node& row = content.AddChild("skill" + std::to_string(content.children().size()));
    row.SetAnchor({0.5f, 0});
    row.SetSize(kSkillRow);
    auto& item = row.Add<SkillItem>();
    Node& icon = row.AddChild("icon");
    icon.SetAnchor({0, 0.5f});
    icon.SetPosition({40, 0});
    icon.SetSize({76, 76});
    item.icon = &ui::AddPicture(icon, std::string());
    item.icon->SetPreserveAspect(true);
    // All five star places are made whatever the skill; UpdateSkillInfo later hides those beyond
    // the skill's maximum. Their x runs from 170 to 170 + 76 * 4 = 474 in a row 600 wide.
    for (std::size_t i = 0; i < item.stars.size(); ++i) {
        Node& star = row.AddChild("star" + std::to_string(i));
        star.SetAnchor({0, 0.5f});
        star.SetPosition({170 + kStarStep * static_cast<float>(i), 0});
        star.SetSize({kStarSize, kStarSize});
        item.stars[i] = &ui::AddPicture(star, item.starOff);
        item.stars[i]->SetPreserveAspect(true);
    }
    return item;
}

}  // namespace

// --- ExpertItem ---

void ExpertItem::InitExpert(const ExpertInfo& ex) {
    // The entry keeps its own copy of the expert, so that UpdateInfo can run later without
    // arguments. Portrait and name do not depend on the level and are set just here.
    expert = ex;
    if (image != nullptr) image->SetSprite(SpriteController::ExpertSprite(ex.index));
    if (nameTxt != nullptr) nameTxt->SetText(ex.name);
    UpdateInfo();
}

// Refreshes what depends on the level. It runs again each time the detail closes, so it must cope
// with icons left from the previous run.
void ExpertItem::UpdateInfo() {
    int level = ExpertManager::GetExpertLevel(expert.index);
    if (lockIcon != nullptr) lockIcon->SetActive(level <= 0);
    if (image != nullptr) image->SetColor(level < 1 ? kLockedTint : Color::White());
    if (levelTxt != nullptr) {
        levelTxt->SetText(level >= 1 ? TranslateFormat("ExpertLevel", {std::to_string(level)})
                                     : std::string());
    }
    if (skillContent == nullptr || !skillTemplate) return;
    // The old icons go at the end of the frame; until then they are hidden.
    for (const auto& child : skillContent->children()) {
        child->SetActive(false);
        child->Destroy();
    }
    std::vector<Skill> shown = ExpertManager::ShownSkills(expert, level);
    // Centres the row of icons around 0: two icons stand at -30 and 30, four at -90, -30, 30 and
    // 90. With no skill to show, the loop does not run and x is not used.
    float x = -kSkillIconStep * static_cast<float>(shown.size() - 1) / 2;
    for (const Skill& skill : shown) {
        engine::Image& icon = skillTemplate(*skillContent);
        icon.node().SetScale(1);
        icon.node().SetLocalX(x);
        icon.SetSprite(SpriteController::SkillSprite(skill.skillType));
        x += kSkillIconStep;
    }
}

void ExpertItem::OnClick() {
    if (onClick) onClick(expert.index);
}

// --- ExpertDialog ---

void ExpertDialog::Start() {
    Dialog::Start();
    if (!itemTemplate) itemTemplate = MakeItem;
    BindButton("closeButton", [this] {
        // A press that arrives while the dialog is not open makes no sound and closes nothing.
        if (!IsOpen(*this)) return;
        Sound::PlayButton(Sound::Button::Button2, 0.5f);
        Close();
    });
    // Entries that already exist are kept, so a repeated start does not fill the list twice.
    if (!experts.empty()) return;
    expertInfos = ExpertManager::GetExperts();
    for (const ExpertInfo& ex : expertInfos) SpawnExpert(ex);
}

// Places entries row by row in the order of the calls. Slot 5, for example, is row 1, column 2: x
// = 305 * (2 - 1) = 305 and y = 195 + 405 = 600, the centre of the entry.
void ExpertDialog::SpawnExpert(const ExpertInfo& ex) {
    if (expertContent == nullptr) return;
    if (!itemTemplate) itemTemplate = MakeItem;
    auto slot = static_cast<int>(experts.size());
    ExpertItem& item = itemTemplate(*expertContent, "expertItem" + std::to_string(slot));
    Node& node = item.node();
    node.SetScale(1);
    int row = slot / kColumns;
    float column = static_cast<float>(slot % kColumns) - static_cast<float>(kColumns - 1) / 2;
    node.SetPosition({kItemStep.x * column, kItemSize.y / 2 + kItemStep.y * static_cast<float>(row)});
    item.InitExpert(ex);
    item.onClick = [this](int index) { OnExpertClick(index); };
    experts.push_back(&item);
}

void ExpertDialog::UpdateExpert() {
    for (ExpertItem* item : experts) item->UpdateInfo();
}

// Does nothing unless the list is open and the detail exists and is not open yet, so a second tap
// cannot swap the expert under an open detail.
void ExpertDialog::OnExpertClick(int index) {
    if (!IsOpen(*this)) return;
    DialogController* dialogs = DialogController::instance;
    auto* detail =
        dialogs != nullptr ? dialogs->GetDialog<ExpertDetailDialog>(DialogType::ExpertDetail) : nullptr;
    if (detail == nullptr || IsOpen(*detail)) return;
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    detail->onDialogClosed.Add(this, [this](Dialog& d) { OnDetailClose(d); });
    // The detail is filled before it is shown, so it does not appear with the expert of the
    // previous visit.
    detail->InitExpert(ExpertManager::GetExpert(index));
    dialogs->ShowDialog(detail, DialogShow::OVER_CURRENT);
}

void ExpertDialog::OnDetailClose(Dialog& /*detailDialog*/) {
    // A purchase may have changed the level, and with it the lock, tint, level text and icons, so
    // the entries read their levels again.
    UpdateExpert();
}

// --- SkillItem ---

void SkillItem::Init(int expertIndex, const Skill& s) {
    index = expertIndex;
    skill = s;
    UpdateSkillInfo();
}

void SkillItem::UpdateSkillInfo() {
    if (icon != nullptr) icon->SetSprite(SpriteController::SkillSprite(skill.skillType));
    int level = ExpertManager::GetExpertLevel(index);
    // A locked expert (level 0) uses entry 0, and a level above 5 uses entry 4, so the index stays
    // inside the table.
    auto entry = static_cast<std::size_t>(std::clamp(level - 1, 0, ExpertManager::MAX_LEVEL - 1));
    int strength = skill.skillLevel[entry];
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i] == nullptr) continue;
        auto place = static_cast<int>(i);
        // Example: strengths {0, 1, 1, 2, 3} with a maximum of 3 at level 4 give strength 2, so
        // two stars are lit, the third is dark and the last two are hidden.
        stars[i]->node().SetActive(place < skill.maxLevel);
        stars[i]->SetSprite(place < strength ? starOn : starOff);
    }
}

// --- ExpertDetailDialog ---

engine::Button* ExpertDetailDialog::ActionButton() const {
    // The caption's parent is tried first; the lookup by name serves when the caption is not set
    // or its parent has no button. The result may still be null, which callers check.
    if (btnTxt != nullptr && btnTxt->node().parent() != nullptr) {
        if (auto* button = btnTxt->node().parent()->Get<engine::Button>()) return button;
    }
    return FindButton("expertActionButton");
}

void ExpertDetailDialog::Start() {
    Dialog::Start();
    if (!skillTemplate) skillTemplate = MakeSkillRow;
    if (engine::Button* button = ActionButton()) button->AddListener([this] { OnButtonClick(); });
    BindButton("closeButton", [this] {
        if (!IsOpen(*this)) return;
        Sound::PlayButton(Sound::Button::Button2, 0.5f);
        Close();
    });
}

void ExpertDetailDialog::InitExpert(const ExpertInfo& ex) {
    expert = ex;
    // The stored pointers refer to the rows destroyed below, so they are dropped first; SpawnSkill
    // also counts from this list to place the new rows.
    skills_.clear();
    if (skillContent != nullptr) {
        for (const auto& child : skillContent->children()) {
            child->SetActive(false);
            // Old rows exist until the end of the frame; the new name keeps a search for a skill
            // row from finding one of them.
            child->SetName("removedSkill");
            child->Destroy();
        }
    }
    for (const Skill& skill : ex.skills) SpawnSkill(ex.index, skill);
    UpdateState();
}

void ExpertDetailDialog::SpawnSkill(int index, const Skill& skill) {
    if (skillContent == nullptr) return;
    if (!skillTemplate) skillTemplate = MakeSkillRow;
    SkillItem& row = skillTemplate(*skillContent);
    row.node().SetScale(1);
    // The row's centre comes from the number of new rows, not from the container's children, which
    // still include the old ones. Four rows stand at y = 46, 138, 230 and 322.
    row.node().SetPosition({0, kSkillRow.y * (static_cast<float>(skills_.size()) + 0.5f)});
    row.Init(index, skill);
    skills_.push_back(&row);
}

// Refreshes the stars as well as the rest; UpdateState alone leaves the skill rows as they are.
void ExpertDetailDialog::UpdateInfo() {
    for (SkillItem* row : skills_) row->UpdateSkillInfo();
    UpdateState();
}

// Sets the widgets for one of three states: locked, upgradable or at the highest level. It also
// sets `price`, which OnButtonClick passes to Buy, so it has to run before a purchase.
void ExpertDetailDialog::UpdateState() {
    int level = ExpertManager::GetExpertLevel(expert.index);
    int top = TopLevel(expert);
    if (nameTxt != nullptr) nameTxt->SetText(expert.name);
    if (image != nullptr) image->SetSprite(SpriteController::ExpertSprite(expert.index));
    bool locked = level <= 0;
    bool upgradable = level < top;
    if (lockIcon != nullptr) lockIcon->SetActive(locked);
    if (engine::Button* button = ActionButton()) {
        // During the pause after a purchase the button stays off, whatever state the expert is in.
        button->SetInteractable((locked || upgradable) && !paused_);
    }
    // Hiding the parent rather than the text takes the ruby icon away together with the number.
    Node* priceArea = priceTxt != nullptr ? priceTxt->node().parent() : nullptr;
    if (priceArea != nullptr) priceArea->SetActive(locked || upgradable);
    if (btnTxt != nullptr) {
        btnTxt->SetText(Translate(locked ? "UnlockNow" : upgradable ? "Upgrade" : "MaxLevel"));
        // The caption leaves room for the price when there is one.
        btnTxt->node().SetAnchor({locked || upgradable ? 0.4f : 0.5f, 0.5f});
    }
    std::string priceText;
    std::string line;
    if (locked) {
        // The clamp keeps the table index valid for an empty expert, whose index is -1.
        auto unlockAt = ExpertManager::ExpertUnlockAtUserLevels[static_cast<std::size_t>(
            std::clamp(expert.index, 0, ExpertManager::EXPERT_COUNT - 1))];
        line = TranslateFormat("FreeUnlockAt", {std::to_string(unlockAt)});
        price = ExpertManager::ExpertPrices[static_cast<std::size_t>(
            std::clamp(expert.index, 0, ExpertManager::EXPERT_COUNT - 1))][0];
        priceText = std::to_string(price);
    } else if (upgradable) {
        line = Translate("UpgradeDesc");
        // The level is between 1 and 4 here, since locked and fully upgraded experts take the
        // other branches. Going from level 4 to 5 reads entry 3 and costs 3 rubies.
        price = ExpertManager::UpgradeExpertPrices[static_cast<std::size_t>(level - 1)];
        priceText = std::to_string(price);
    } else {
        // Both strings stay empty at the highest level, which clears the texts left from an
        // earlier state.
        price = 0;
    }
    if (unlockTxt != nullptr) unlockTxt->SetText(line);
    if (priceTxt != nullptr) priceTxt->SetText(priceText);
}

void ExpertDetailDialog::OnButtonClick() {
    if (!IsOpen(*this) || paused_ || expert.index < 0) return;
    int level = ExpertManager::GetExpertLevel(expert.index);
    if (level >= TopLevel(expert)) return;
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    // Works out the price again from the stored level, so that Buy does not get one left from
    // before the level changed.
    UpdateState();
    if (!Buy(expert.index, level, price)) {
        // A purchase can also fail for other reasons, such as a changed level; then no message
        // appears and the widgets are just brought up to date.
        if (CurrencyController::GetBalance(1) < price && Toast::instance != nullptr)
            Toast::instance->ShowMessage(Translate("NotEnoughRuby"), 2);
        UpdateInfo();
        return;
    }
    // Must be set before UpdateInfo below, which switches the button off because of it. When the
    // timer ends, UpdateState switches it on again unless the highest level is reached.
    paused_ = true;
    Timer::Schedule(this, kPurchasePause, [this] {
        paused_ = false;
        UpdateState();
    });
    UpdateInfo();
    if (image != nullptr) {
        engine::Node& portrait = image->node();
        // A pulse still running is stopped and the size reset, so that the new one starts from
        // scale 1. Its two loops of 0.3 each last as long as the purchase pause of 0.6.
        engine::Tween::Kill(&portrait);
        portrait.SetScale(1);
        engine::Tween::Scale(portrait, {1.12f, 1.12f}, kPurchasePause / 2).Loops(2, true);
    }
}

bool ExpertDetailDialog::Buy(int index, int level, int price) {
    // A locked expert goes to level 1, and a negative level counts as locked; level 3 goes to 4.
    int next = std::max(level, 0) + 1;
    // The level the player saw is the one paid for: one changed meanwhile (by another copy of the game on
    // the profile) refuses the purchase.
    return CurrencyController::Purchase(
        1, price, [index, level] { return ExpertManager::GetExpertLevel(index) == level; },
        [index, next] { ExpertManager::SetExpertLevel(index, next); });
}

// --- builders ---

ExpertDialog& BuildExpertDialog(Node& parent) {
    ui::DialogBuilder b(parent, DialogType::Expert, kListPanel);
    engine::Text& title = b.Title("Experts");
    title.node().SetAnchor({0.5f, 0});
    title.node().SetPosition({0, 105});
    b.CloseButton();
    Node& content = b.panel().AddChild("expertContent");
    content.SetAnchors({0.5f, 0}, {0.5f, 0});
    content.SetPivot({0.5f, 0});
    content.SetPosition({0, kListTop});
    // The container is 915 by 1215 and hangs from its top edge, so entry positions count from
    // kListTop.
    content.SetSize({kItemStep.x * kColumns, kItemStep.y * 3});
    auto& dialog = b.Finish<ExpertDialog>();
    // SpawnExpert makes nothing without the container, so it has to be set before the dialog
    // starts.
    dialog.expertContent = &content;
    dialog.itemTemplate = MakeItem;
    return dialog;
}

ExpertDetailDialog& BuildExpertDetailDialog(Node& parent) {
    ui::DialogBuilder b(parent, DialogType::ExpertDetail, kDetailPanel);
    Node& panel = b.panel();
    b.CloseButton();

    Node& frame = ui::PlaceAt(panel, "portrait", {kDetailPanel.x / 2, 230}, {300, 300});
    ui::AddPicture(frame, "expert_frame");
    Node& picture = frame.AddChild("image");
    picture.SetSize({254, 254});
    // The first expert's picture only stands in until UpdateState sets the real one.
    auto& portrait = ui::AddPicture(picture, SpriteController::ExpertSprite(0));
    portrait.SetPreserveAspect(true);
    Node& lock = frame.AddChild("lockIcon");
    lock.SetAnchor({0.84f, 0.8f});
    lock.SetSize({100, 120});
    ui::AddPicture(lock, "bet_lock");

    auto& name = Label(panel, "nameTxt", {}, {0, 0}, {760, 90}, 62, ui::kGold, FontRole::Bold);
    name.node().SetPosition({kDetailPanel.x / 2, 430});
    auto& line = Label(panel, "unlockTxt", {}, {0, 0}, {740, 100}, 36, ui::kSilverBlue);
    line.node().SetPosition({kDetailPanel.x / 2, 515});
    // Label turns wrapping off, but this line holds a whole sentence and may need more than one
    // row.
    line.SetWrap(true);

    Node& skills = panel.AddChild("skillContent");
    skills.SetAnchors({0.5f, 0}, {0.5f, 0});
    skills.SetPivot({0.5f, 0});
    skills.SetPosition({0, kSkillRowsTop});
    // Room for four rows, the most an expert in the roster has: 590 + 92 * 4 = 958, just above the
    // button, whose top edge is at 1045 - 80 = 965.
    skills.SetSize({kSkillRow.x, kSkillRow.y * 4});

    auto& action = ui::AddButton(panel, "expertActionButton", std::string(), {0, 0}, {640, 160});
    action.node().SetPosition({kDetailPanel.x / 2, 1045});
    // The caption must be a direct child of the button, because ActionButton finds the button
    // through the caption's parent.
    auto& caption =
        Label(action.node(), "btnTxt", {}, {0.4f, 0.5f}, {380, 110}, 56, ui::kDarkText, FontRole::Bold);
    // Groups the icon and the number under one node, which UpdateState reaches as the price text's
    // parent to show or hide both.
    Node& priceArea = action.node().AddChild("priceArea");
    priceArea.SetAnchor({0.8f, 0.5f});
    priceArea.SetSize({200, 100});
    ui::AddPicture(ui::PlaceAt(priceArea, "rubyIcon", {150, 50}, {82, 82}), "home_ruby");
    auto& priceText = Label(priceArea, "priceTxt", {}, {0, 0}, {110, 90}, 60, ui::kDarkText, FontRole::Bold);
    priceText.node().SetPosition({55, 50});
    priceText.SetAlign(HAlign::Right);

    auto& dialog = b.Finish<ExpertDetailDialog>();
    dialog.image = &portrait;
    dialog.nameTxt = &name;
    dialog.unlockTxt = &line;
    dialog.btnTxt = &caption;
    dialog.priceTxt = &priceText;
    dialog.lockIcon = &lock;
    dialog.skillContent = &skills;
    dialog.skillTemplate = MakeSkillRow;
    return dialog;
}

}  // namespace quiz
