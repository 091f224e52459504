#pragma once
// The chooser of the ask-an-expert lifeline: one entry per unlocked expert, in roster order, each with
// its portrait, name and the icons of the skills it has at its level. Choosing one opens that expert's
// answer in place of the chooser.
#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "experts/expert_manager.h"
#include "ui/dialog.h"

namespace quiz {

// One entry of the chooser.
class ChooseExpertItem : public engine::Component {
  public:
    engine::Image* image = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Node* skillContent = nullptr;
    // Makes one skill icon under `skillContent`.
    std::function<engine::Image&(engine::Node& skillContent)> skillTemplate;
    // Takes the expert's index.
    std::function<void(int)> onClick;
    ExpertInfo expert;

    void InitExpert(const ExpertInfo& ex);
    void OnClick();
};

class ChooseExpertDialog : public Dialog {
  public:
    // The entries' container, and the template of one entry (it makes the entry under the container).
    engine::Node* expertContent = nullptr;
    std::function<ChooseExpertItem&(engine::Node& expertContent, const std::string& name)> itemTemplate;

    void Start() override;
    void Show() override;
    void SpawnExpert(const ExpertInfo& ex);
    void OnExpertClick(int expertIndex);

  private:
    int spawned_ = 0;  // entries made since the last show
    int shown_ = 0;    // entries this show makes
};

ChooseExpertDialog& BuildChooseExpertDialog(engine::Node& parent);

}  // namespace quiz
