#pragma once
// Shows one balance in the Text of its node, in the game's number format, and follows every change of
// the wallet (either currency) while it lives.
#include "engine/behaviour.h"
#include "engine/event.h"

namespace quiz {

class CurrencyBallance : public engine::Behaviour {
  public:
    explicit CurrencyBallance(int index = 0) : index(index) {}
    int index;  // 0 coins, 1 rubies

    void Start() override;
    void OnDestroy() override;

  private:
    void Show();
    engine::Connection changed_;
};

}  // namespace quiz
