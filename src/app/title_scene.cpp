/*
 * Builds the title screen as a tree of nodes under the given root. One stretched screen node
 * carries the background, and its children are placed on it by anchor, from 0.3 of the height for
 * the title to 0.82 for the last line.
 */
#include "app/title_scene.h"

#include "engine/engine.h"
#include "platform/log.h"

namespace app {

void BuildTitleScene(engine::Node& root) {
    using namespace engine;
    auto& screen = root.AddChild("titleScreen");
    screen.Stretch();
    screen.Add<Image>("background");

    auto& title = screen.AddChild("titleText");
    title.SetAnchor({0.5f, 0.3f});
    title.SetSize({960, 320});
    auto& titleText = title.Add<Text>("QUIZ\nLADDER", 150, Color::Hex(0xF5C542));
    titleText.SetFont(FontRole::Bold);

    auto& tagline = screen.AddChild("taglineText");
    tagline.SetAnchor({0.5f, 0.44f});
    tagline.SetSize({900, 80});
    tagline.Add<Text>("Fifteen questions. One ladder.", 50, Color::Hex(0xD8E2FA));

    auto& play = screen.AddChild("playButton");
    play.SetAnchor({0.5f, 0.6f});
    play.SetSize({640, 160});
    play.Add<Image>("button_gold");
    // A press only writes to the log; no scene is loaded from here.
    play.Add<Button>().AddListener([] { platform::LogInfo("Play pressed"); });
    auto& label = play.AddChild("label");
    label.Stretch();
    auto& labelText = label.Add<Text>("PLAY", 72, Color::Hex(0x2A1A00));
    labelText.SetFont(FontRole::Bold);
    // The tween scales the button's node, so the label beneath it swells along: 640 units of width
    // become about 678 at the peak.
    Tween::Scale(play, {1.06f, 1.06f}, 0.8).SetEase(Ease::InOutSine).Loops(TweenRef::kInfinite, true);

    auto& arabic = screen.AddChild("arabicText");
    arabic.SetAnchor({0.5f, 0.76f});
    arabic.SetSize({960, 90});
    arabic.Add<Text>("مرحبًا بك في سلّم الأسئلة", 56, Color::White());

    auto& hindi = screen.AddChild("hindiText");
    hindi.SetAnchor({0.5f, 0.82f});
    hindi.SetSize({960, 90});
    hindi.Add<Text>("प्रश्नों की सीढ़ी में आपका स्वागत है", 56, Color::White());
}

}  // namespace app
