#pragma once
// One entry of the voice list: the voice's name for the plugin and its label. The entry of the stored
// voice is drawn yellow, the others white. A click stores the voice (and its label) for the current
// language, marks it among its siblings, and has the host read the question again in it.
#include <functional>
#include <string>

#include "engine/widgets.h"
#include "ui/my_button.h"

namespace quiz {

class VoiceButton : public MyButton {
  public:
    static constexpr engine::Color kSelected = engine::Color::Hex(0xFFE033);
    static constexpr engine::Color kNormal = engine::Color::White();

    std::string realName;
    std::string displayName;
    engine::Text* label = nullptr;
    // After a click has stored the voice.
    std::function<void()> onChosen;

    void SetName(std::string name);
    // Marks the entry when it names the stored voice.
    void Refresh();
    bool selected() const;

    void Start() override;
    void OnButtonClick() override;
};

// An entry named `name` at the end of `content`, `size` large, for the voice `realName` shown as
// `displayName`.
VoiceButton& AddVoiceButton(engine::Node& content, std::string name, engine::Vec2 size, std::string realName,
                            std::string displayName);

}  // namespace quiz
