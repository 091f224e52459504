/*
 * Puts a picture behind a screen: BuildStageBackground assembles a node from an image, a component
 * that chooses the picture and one that sizes the node, and their Start and Update hooks do the
 * rest. The cycled choice rests on a stored index and a stored action clock, so it carries on from
 * screen to screen, while the random one is drawn anew at each start.
 */
#include "ui/backgrounds.h"

#include <cmath>

#include "platform/random.h"
#include "records/prefs.h"
#include "ui/c_utils.h"
#include "ui/scroll_list.h"

namespace quiz {

std::vector<std::string> StageBackgrounds() {
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) names.push_back("background_" + std::to_string(i));
    return names;
}

BackgroundChanger* BackgroundChanger::instance = nullptr;

void BackgroundChanger::Awake() {
    instance = this;
}

// A newer changer may already have taken over the pointer in its Awake, so only the current holder
// clears it.
BackgroundChanger::~BackgroundChanger() {
    if (instance == this) instance = nullptr;
}

void BackgroundChanger::UpdateBackground() {
    if (sprites.empty()) return;
    // With 6 pictures a stored 8 becomes 2, and a stored -1 becomes (-1 + 6) % 6 = 5.
    int count = static_cast<int>(sprites.size());
    // A stored index from a longer list (or a damaged one) still names a picture of this one.
    int index = ((Prefs::BackgroundIndex() % count) + count) % count;
    if (CUtils::IsActionAvailable(kAction, kPeriodSeconds, false)) {
        index = (index + 1) % count;
        Prefs::SetBackgroundIndex(index);
        // IsActionAvailable leaves an expired clock as it is, so without this every later call
        // would move the index on again.
        CUtils::SetActionTime(kAction);
    }
    if (image != nullptr) image->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

void BackgroundRandom::Start() {
    if (sprites.empty() || image == nullptr) return;
    static platform::Random own;
    platform::Random& source = random != nullptr ? *random : own;
    int r = source.Range(0, static_cast<int>(sprites.size()));
    image->SetSprite(sprites[static_cast<std::size_t>(r)]);
}

void BackgroundUI::Start() {
    if (rectTransform == nullptr) rectTransform = &node();
    referenceRatio = referenceWidth > 0 ? referenceHeight / referenceWidth : 0;
}

void BackgroundUI::Update(float /*dt*/) {
    if (rootCanvas == nullptr || rectTransform == nullptr) return;
    engine::Vec2 screen = rootCanvas->RectSize();
    int width = static_cast<int>(std::lround(screen.x));
    // The test for zero also protects the division by screen.x below.
    if (width == lastWidth || width <= 0) return;
    lastWidth = width;
    // The default design ratio is 2340 / 1080, about 2.17. A 1200 x 1920 root has 1.6, so the node
    // becomes 1200 x 2600.
    if (referenceRatio > screen.y / screen.x) {
        rectTransform->SetSize({screen.x, screen.x * referenceRatio});
    } else {
        rectTransform->SetSize({referenceWidth, referenceHeight});
    }
}

void EnableScrollRect::Start() {
    if (auto* list = node().Get<ScrollList>()) list->scrollEnabled = true;
}

engine::Node& BuildStageBackground(engine::Node& screen, bool cycle) {
    engine::Node& node = screen.AddChild("background");
    node.SetSiblingIndex(0);
    node.SetAnchor({0.5f, 0.5f});
    node.SetSize({1080, 2340});
    auto& image = node.Add<engine::Image>("background_0");
    image.raycastTarget = false;  // presses reach the screen as before
    if (cycle) {
        auto& changer = node.Add<BackgroundChanger>();
        changer.image = &image;
        changer.sprites = StageBackgrounds();
    } else {
        auto& random = node.Add<BackgroundRandom>();
        random.image = &image;
        random.sprites = StageBackgrounds();
    }
    auto& cover = node.Add<BackgroundUI>();
    cover.rootCanvas = &screen;
    return node;
}

}  // namespace quiz
