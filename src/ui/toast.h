#pragma once
// Short self-hiding messages, one at a time, in the order asked for. One toast panel per screen.
//
// The panel's node holds the background (`backgroundTransform`) with the text (`messageTransform`) inside.
// Showing: every child of the panel becomes visible, the text is set, on the next frame the background
// takes the text's size plus the paddings, and the panel fades in ("show" on); after the toast's duration
// it fades out ("show" off) and 0.75 s later its children are hidden and the next toast comes. A toast
// that waited more than 3 seconds in the queue is dropped.
#include <deque>
#include <string>

#include "engine/behaviour.h"
#include "engine/widgets.h"

namespace quiz {

class Toast : public engine::Behaviour {
  public:
    struct AToast {
        std::string msg;
        float duration = 2;
        // Game time of the request.
        double requestTime = 0;
    };

    // The live panel; none when the screen has none.
    static Toast* instance;

    engine::Node* backgroundTransform = nullptr;
    engine::Text* messageTransform = nullptr;
    float paddingLeftRight = 96;
    float paddingTopBot = 48;
    // Longer texts wrap at this width.
    float maxTextWidth = 840;
    bool isShowing = false;
    std::deque<AToast> queue;

    void Awake() override;
    void Start() override;
    ~Toast() override;

    void ShowMessage(std::string msg, float duration);

  private:
    void ShowNext();
    void ShowToast(const AToast& toast);
    void Hide();
    void CompleteHiding();
    void SetShowFlag(bool show);
    void SetChildrenActive(bool active);
};

}  // namespace quiz
