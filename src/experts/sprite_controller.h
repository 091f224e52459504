#pragma once
// The registry of the experts' pictures: one portrait per expert and one icon per kind of skill. A
// screen that shows experts puts one on its root; the pictures are screen data
// ("screens/experts.json"), with the defaults below.
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "experts/expert_manager.h"

namespace quiz {

class SpriteController : public engine::Behaviour {
  public:
    static constexpr const char* kResource = "screens/experts.json";
    static SpriteController* instance;

    // Portrait of expert i; icon of skill kind k.
    std::vector<std::string> expertSprites = DefaultExpertSprites();
    std::vector<std::string> skillSprites = DefaultSkillSprites();

    static std::vector<std::string> DefaultExpertSprites();
    static std::vector<std::string> DefaultSkillSprites();
    // Reads the two lists from a JSON text; a list that is missing or not as long as the roster keeps
    // its default, with one error line.
    void Parse(std::string_view json);
    // From the installed resources; the defaults when the file is missing.
    void Load();

    // Through the live registry, else the defaults; empty outside the lists.
    static std::string ExpertSprite(int index);
    static std::string SkillSprite(ExpertSkill skill);

    void Awake() override;
    ~SpriteController() override;
};

}  // namespace quiz
