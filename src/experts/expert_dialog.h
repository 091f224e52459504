#pragma once
// The experts from the home screen: the list of all nine (ExpertDialog), each entry with its portrait
// (grey while locked, with a lock), its name and the icons of the skills it has at its level; a tap opens
// the expert's detail (ExpertDetailDialog) over the list, with every skill as a row of stars and the one
// button that unlocks or upgrades the expert for rubies. The list refreshes when the detail closes.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/widgets.h"
#include "experts/expert_manager.h"
#include "ui/dialog.h"

namespace quiz {

// One entry of the list.
class ExpertItem : public engine::Component {
  public:
    engine::Image* image = nullptr;
    engine::Node* skillContent = nullptr;
    engine::Node* lockIcon = nullptr;
    // "Level n" while unlocked; empty while locked.
    engine::Text* levelTxt = nullptr;
    engine::Text* nameTxt = nullptr;
    // Makes one skill icon under `skillContent`.
    std::function<engine::Image&(engine::Node& skillContent)> skillTemplate;
    // Takes the expert's index.
    std::function<void(int)> onClick;
    ExpertInfo expert;

    void InitExpert(const ExpertInfo& ex);
    void UpdateInfo();
    void OnClick();
};

class ExpertDialog : public Dialog {
  public:
    // The entries' container, and the template of one entry (it makes the entry under the container).
    engine::Node* expertContent = nullptr;
    std::function<ExpertItem&(engine::Node& expertContent, const std::string& name)> itemTemplate;
    std::vector<ExpertInfo> expertInfos;
    // In roster order, made once at the dialog's first activation.
    std::vector<ExpertItem*> experts;

    void Start() override;
    void SpawnExpert(const ExpertInfo& ex);
    void UpdateExpert();
    void OnExpertClick(int index);
    void OnDetailClose(Dialog& detailDialog);
};

// One skill of the detail: its icon and as many star places as the skill's maximum, lit up to its
// strength at the expert's level (at level 1's while locked).
class SkillItem : public engine::Component {
  public:
    engine::Image* icon = nullptr;
    std::string starOn = "star_on";
    std::string starOff = "star_off";
    std::array<engine::Image*, 5> stars{};
    int index = 0;
    Skill skill;

    void Init(int expertIndex, const Skill& s);
    void UpdateSkillInfo();
};

class ExpertDetailDialog : public Dialog {
  public:
    // A purchase locks the button this long, so that a double press pays once.
    static constexpr double kPurchasePause = 0.6;

    engine::Image* image = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Text* unlockTxt = nullptr;
    // The caption of the action button, which is its parent.
    engine::Text* btnTxt = nullptr;
    // The price; its parent is the price area with the ruby icon.
    engine::Text* priceTxt = nullptr;
    engine::Node* lockIcon = nullptr;
    engine::Node* skillContent = nullptr;
    // Makes one skill row under `skillContent`.
    std::function<SkillItem&(engine::Node& skillContent)> skillTemplate;
    ExpertInfo expert;
    int price = 0;

    void Start() override;
    void InitExpert(const ExpertInfo& ex);
    void SpawnSkill(int index, const Skill& skill);
    void UpdateInfo();
    void UpdateState();
    void OnButtonClick();
    // Raises expert `index` from `level` to the next for `price` rubies: the rubies and the level change
    // together or not at all, and not when the expert's level is no longer `level`.
    static bool Buy(int index, int level, int price);

  private:
    engine::Button* ActionButton() const;
    std::vector<SkillItem*> skills_;
    // The action button waits a moment after a purchase.
    bool paused_ = false;
};

// The dialogs in the house look under `parent` (the home screen's dialog layer); the detail is built
// after the list, so that it stands over it.
ExpertDialog& BuildExpertDialog(engine::Node& parent);
ExpertDetailDialog& BuildExpertDetailDialog(engine::Node& parent);

}  // namespace quiz
