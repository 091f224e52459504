#pragma once
// A drop-down list: a box that shows the selected option and, pressed, opens the list of every option
// over what lies below; a press on an option selects it and closes the list, a second press on the box
// closes it unchanged. The options are the nodes of `entries`, each a button with a "label" text; the
// box shows the selected entry's label in `caption`, and the list marks it in gold.
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/widgets.h"

namespace quiz {

class Dropdown : public engine::Behaviour {
  public:
    engine::Text* caption = nullptr;
    // Shown while the list is open; the entries are below it.
    engine::Node* list = nullptr;
    std::vector<engine::Node*> entries;
    // A selection made through the list or SetValue, with the new position.
    engine::Event<int> onValueChanged;

    void Start() override;
    int value() const { return value_; }
    // Selects entry `index` (kept within the entries) and tells onValueChanged when it changed.
    void SetValue(int index);
    // Selects it without telling anyone: for a dialog that shows what is stored.
    void SetValueWithoutNotify(int index);
    bool expanded() const { return list != nullptr && list->activeSelf(); }
    void Expand(bool open);

  private:
    void Refresh();
    int value_ = 0;
    engine::Connection languageChanged_;
};

}  // namespace quiz
