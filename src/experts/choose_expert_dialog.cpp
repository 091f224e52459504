/*
 * Fills a panel with a grid of clickable expert cards and passes the chosen expert to the answer
 * dialog. BuildChooseExpertDialog makes the empty panel; each Show discards the old cards,
 * collects the unlocked experts and has SpawnExpert place one card for each. A click goes from the
 * card's button through ChooseExpertItem::OnClick to OnExpertClick. The counters `shown_` and
 * `spawned_` link Show to SpawnExpert and must be set before the first card is made.
 */
#include "experts/choose_expert_dialog.h"

#include <algorithm>
#include <vector>

#include "experts/expert_answer_dialog.h"
#include "experts/sprite_controller.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_state.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

using engine::Node;
using engine::Vec2;

// Entries stand three to a row.
constexpr int kColumns = 3;
constexpr Vec2 kItemSize{290, 390};
// Measured from one entry to the next, which leaves a gap of 15 in both directions.
constexpr Vec2 kItemStep{305, 405};
constexpr Vec2 kSkillSize{58, 58};
constexpr float kSkillStep = 66;
// Where the entries start below the panel's top edge.
constexpr float kContentTop = 240;

// The default `itemTemplate`. It builds an entry without content: InitExpert fills in the
// portrait, name and skills, and SpawnExpert sets the position.
ChooseExpertItem& MakeItem(Node& content, const std::string& name) {
    Node& node = content.AddChild(name);
    node.SetAnchor({0.5f, 0});
    node.SetSize(kItemSize);
    node.Add<engine::Image>("expert_card");
    node.Add<engine::Button>();
    auto& item = node.Add<ChooseExpertItem>();

    Node& portrait = node.AddChild("image");
    portrait.SetAnchor({0.5f, 0.33f});
    portrait.SetSize({200, 200});  // the portraits' own size
    item.image = &ui::AddPicture(portrait, std::string());
    item.image->SetPreserveAspect(true);

    auto& name_ = ui::AddText(node, "nameTxt", {}, {0.5f, 0.7f}, {270, 60}, 34, ui::kGold);
    name_.SetFont(engine::FontRole::Bold);
    name_.SetWrap(false);
    // With wrapping off, a long name stays on one line and shrinks from 34 down to 22 to fit its
    // 270 units.
    name_.SetMinFontSize(22);
    item.nameTxt = &name_;

    Node& skills = node.AddChild("skillContent");
    skills.SetAnchor({0.5f, 0.87f});
    skills.SetSize({270, kSkillSize.y});
    item.skillContent = &skills;
    // Captures nothing, so it can be kept in the item and called long after this function has
    // returned.
    item.skillTemplate = [](Node& parent) -> engine::Image& {
        Node& icon = parent.AddChild("skill");
        icon.SetAnchor({0.5f, 0.5f});
        icon.SetSize(kSkillSize);
        auto& picture = ui::AddPicture(icon, std::string());
        picture.SetPreserveAspect(true);
        return picture;
    };
    // The reference captured is to the component itself, not to a local variable. Button and item
    // sit on the same node.
    node.Get<engine::Button>()->AddListener([&item] { item.OnClick(); });
    return item;
}

}  // namespace

// --- ChooseExpertItem ---

void ChooseExpertItem::InitExpert(const ExpertInfo& ex) {
    // The entry keeps its own copy, from which OnClick later takes the index.
    expert = ex;
    if (image != nullptr) image->SetSprite(SpriteController::ExpertSprite(ex.index));
    if (nameTxt != nullptr) nameTxt->SetText(ex.name);
    // Icons are only added, never cleared, so this is meant to run once for an entry, as
    // SpawnExpert does.
    if (skillContent == nullptr || !skillTemplate) return;
    std::vector<Skill> shown = ExpertManager::ShownSkills(ex, ExpertManager::GetExpertLevel(ex.index));
    // The icons stand in a row centred in their container.
    float x = -kSkillStep * static_cast<float>(shown.size() - 1) / 2;
    // With a step of 66, three icons stand at -66, 0 and 66, and two at -33 and 33. With no skills
    // `x` is not used.
    for (const Skill& skill : shown) {
        engine::Image& icon = skillTemplate(*skillContent);
        icon.node().SetScale(1);
        icon.node().SetLocalX(x);
        icon.SetSprite(SpriteController::SkillSprite(skill.skillType));
        x += kSkillStep;
    }
}

void ChooseExpertItem::OnClick() {
    if (onClick) onClick(expert.index);
}

// --- ChooseExpertDialog ---

void ChooseExpertDialog::Start() {
    Dialog::Start();
    // A template set from outside before Start is kept.
    if (!itemTemplate) itemTemplate = MakeItem;
    BindButton("closeButton", [this] {
        if (!IsOpen(*this)) return;
        Sound::PlayButton(Sound::Button::Button2, 0.5f);
        Close();
    });
}

void ChooseExpertDialog::Show() {
    Dialog::Show();
    if (expertContent == nullptr) return;
    // The old entries go at the end of the frame; until then they are hidden and renamed, so that
    // nothing finds them in place of the new ones.
    for (const auto& child : expertContent->children()) {
        // Destruction is put off to the end of the frame, so the list can be walked while its
        // nodes are marked.
        child->SetActive(false);
        child->SetName("removedExpertItem");
        child->Destroy();
    }
    spawned_ = 0;
    std::vector<const ExpertInfo*> unlocked;
    for (const ExpertInfo& ex : ExpertManager::GetExperts()) {
        // Level 0 means the expert is still locked.
        if (ExpertManager::GetExpertLevel(ex.index) > 0) unlocked.push_back(&ex);
    }
    // Must be known before the first SpawnExpert, which uses the total to centre the last row.
    shown_ = static_cast<int>(unlocked.size());
    for (const ExpertInfo* ex : unlocked) SpawnExpert(*ex);
    // The panel is as tall as its rows of entries.
    if (background != nullptr) {
        // Rounds up: 4 entries make (4 + 2) / 3 = 2 rows and a height of 240 + 810 + 50 = 1100. An
        // empty list still gets the height of one row.
        int rows = std::max(1, (shown_ + kColumns - 1) / kColumns);
        background->SetSize(
            {background->size().x, kContentTop + kItemStep.y * static_cast<float>(rows) + 50});
    }
}

void ChooseExpertDialog::SpawnExpert(const ExpertInfo& ex) {
    if (expertContent == nullptr) return;
    if (!itemTemplate) itemTemplate = MakeItem;
    // Slots count from 0 in the order of the calls and decide both the name and the place of the
    // entry.
    int slot = spawned_++;
    ChooseExpertItem& item = itemTemplate(*expertContent, "expertItem" + std::to_string(slot));
    Node& node = item.node();
    node.SetScale(1);
    // Rows of three; a last row of fewer stands in the middle.
    int row = slot / kColumns;
    // With 5 shown, slot 4 is in row 1, which holds 2, so its column is 1 - 0.5 = 0.5 and its x
    // 152.5; slot 3 gets -152.5. Taking at least `slot + 1` keeps the row's count positive when
    // more entries are spawned than Show counted.
    int inRow = std::min(kColumns, std::max(shown_, slot + 1) - row * kColumns);
    float column = static_cast<float>(slot % kColumns) - static_cast<float>(inRow - 1) / 2;
    // Half an entry's height comes first, so the rows stand at y 195, 600 and 1005.
    node.SetPosition({kItemStep.x * column, kItemSize.y / 2 + kItemStep.y * static_cast<float>(row)});
    item.InitExpert(ex);
    item.onClick = [this](int expertIndex) { OnExpertClick(expertIndex); };
}

void ChooseExpertDialog::OnExpertClick(int expertIndex) {
    if (!IsOpen(*this)) return;
    DialogController* dialogs = DialogController::instance;
    auto* answer =
        dialogs != nullptr ? dialogs->GetDialog<ExpertAnswerDialog>(DialogType::ExpertAnswer) : nullptr;
    // Without an answer dialog the click has no effect and the chooser stays open.
    if (answer == nullptr) return;
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    // The answer is drawn and filled in before the dialog is shown, so it does not appear with the
    // previous expert's content.
    answer->InitAnswer(ExpertManager::GetExpert(expertIndex));
    dialogs->ShowDialog(answer, DialogShow::REPLACE_CURRENT);
}

ChooseExpertDialog& BuildChooseExpertDialog(Node& parent) {
    // Sized for three rows, 1505 high, until Show fits the height to the actual entries.
    ui::DialogBuilder b(parent, DialogType::ChooseExpert, {1000, kContentTop + kItemStep.y * 3 + 50});
    // Title and hint keep their place at the top while the panel's height follows the entries.
    engine::Text& title = b.Title("ChooseExpertTitle");
    title.node().SetAnchor({0.5f, 0});
    title.node().SetPosition({0, 95});
    b.CloseButton();
    auto& hint =
        ui::AddText(b.panel(), "hint", "ChooseExpertHint", {0.5f, 0}, {860, 60}, 36, ui::kSilverBlue);
    hint.node().SetPosition({0, 178});
    hint.SetMinFontSize(24);
    Node& content = b.panel().AddChild("expertContent");
    // Anchor and pivot are both at the top centre, so the container hangs from a fixed line below
    // the title and is not moved when the panel's height changes.
    content.SetAnchors({0.5f, 0}, {0.5f, 0});
    content.SetPivot({0.5f, 0});
    content.SetPosition({0, kContentTop});
    content.SetSize({kItemStep.x * kColumns, kItemStep.y * 3});
    auto& dialog = b.Finish<ChooseExpertDialog>();
    dialog.expertContent = &content;
    dialog.itemTemplate = MakeItem;
    dialog.enableAd = false;  // the countdown runs behind it
    return dialog;
}

}  // namespace quiz
