#pragma once
// The screens' background pictures: one that moves on to the next of a fixed cycle at most every ten
// minutes, one picked at random, and one that keeps covering the screen whatever its shape; and the switch
// that turns a list's scrolling on as its screen starts.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "platform/random.h"

namespace quiz {

// The six stage pictures every background draws from, in the changer's order.
std::vector<std::string> StageBackgrounds();

class BackgroundChanger : public engine::Behaviour {
  public:
    static constexpr const char* kAction = "change_background";
    static constexpr int kPeriodSeconds = 600;
    static BackgroundChanger* instance;

    engine::Image* image = nullptr;
    std::vector<std::string> sprites;

    // Moves the stored index on when ten minutes have passed since the last change (the first call only
    // starts the clock), then shows the picture of the stored index.
    void UpdateBackground();
    void Awake() override;
    void Start() override { UpdateBackground(); }
    ~BackgroundChanger() override;
};

// Its pick comes from a source of its own, so a picture never shifts the game's seeded draws.
class BackgroundRandom : public engine::Behaviour {
  public:
    engine::Image* image = nullptr;
    std::vector<std::string> sprites;
    // The source of the pick; a process-wide one of its own when unset.
    platform::Random* random = nullptr;
    void Start() override;
};

// Sizes its own node to cover `rootCanvas`: as wide as the root and `referenceRatio` times as tall when
// the design is relatively taller than the screen, else the design size. Checked every frame, acted on
// once per change of the screen's width.
class BackgroundUI : public engine::Behaviour {
  public:
    engine::Node* rootCanvas = nullptr;
    float referenceWidth = 1080;
    float referenceHeight = 2340;
    int lastWidth = 0;
    engine::Node* rectTransform = nullptr;
    float referenceRatio = 0;

    void Start() override;
    void Update(float dt) override;
};

// Turns the scroll list on its own node on.
class EnableScrollRect : public engine::Behaviour {
  public:
    void Start() override;
};

// A "background" node as the first child of `screen`, centred and covering it, showing the stage
// pictures: cycled by a BackgroundChanger when `cycle`, else picked at random.
engine::Node& BuildStageBackground(engine::Node& screen, bool cycle);

}  // namespace quiz
