#pragma once
// The platform's purchase service: buy a product by id; each completed purchase is reported with its
// product id through the listener (possibly later, on the main thread). A failed or cancelled purchase
// reports nothing.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Purchases {
  public:
    virtual ~Purchases() = default;
    // False where nothing can be bought: the shop then shows no price and disables its buy buttons.
    virtual bool CanBuy() const = 0;
    virtual void Buy(std::string_view productId) = 0;
    // Where completed purchases are reported; one listener, replaced by the next.
    void SetListener(std::function<void(const std::string& productId)> listener) {
        listener_ = std::move(listener);
    }

  protected:
    void Completed(const std::string& productId) const {
        if (listener_) listener_(productId);
    }

  private:
    std::function<void(const std::string&)> listener_;
};

// The installed service, or none (nothing can be bought).
Purchases* PurchaseService();

}  // namespace platform
