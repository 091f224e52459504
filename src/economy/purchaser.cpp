#include "economy/purchaser.h"

#include "platform/log.h"
#include "platform/purchases.h"

namespace quiz {

Purchaser* Purchaser::instance = nullptr;

void Purchaser::Awake() {
    instance = this;
}

void Purchaser::Listen() {
    platform::Purchases* store = platform::PurchaseService();
    if (store == nullptr) return;
    store->SetListener([this](const std::string& productId) {
        for (std::size_t i = 0; i < iapItems.size(); ++i) {
            if (iapItems[i].productID != productId) continue;
            IAPItem item = iapItems[i];
            onItemPurchased.Raise(item, static_cast<int>(i));
            return;
        }
        platform::LogError("store: a purchase of an unknown product " + productId);
    });
}

Purchaser::~Purchaser() {
    if (instance == this) instance = nullptr;
    if (platform::Purchases* store = platform::PurchaseService()) store->SetListener(nullptr);
}

bool Purchaser::CanBuy() {
    platform::Purchases* store = platform::PurchaseService();
    return store != nullptr && store->CanBuy();
}

void Purchaser::BuyProduct(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= iapItems.size() || !CanBuy()) return;
    Listen();
    platform::PurchaseService()->Buy(iapItems[static_cast<std::size_t>(index)].productID);
}

}  // namespace quiz
