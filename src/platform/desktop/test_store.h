#pragma once
// The desktop has no app store. This one grants a pack at once, without taking any money, but only when
// it is switched on (the setting store.testPurchases, for development and tests); otherwise nothing can
// be bought.
#include "platform/purchases.h"

namespace platform::desktop {

class TestStore final : public Purchases {
  public:
    explicit TestStore(bool enabled) : enabled_(enabled) {}
    bool CanBuy() const override { return enabled_; }
    void Buy(std::string_view productId) override;

  private:
    bool enabled_;
};

}  // namespace platform::desktop
