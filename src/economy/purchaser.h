#pragma once
// The ruby packs and the exchange rows of the shop (screen data), and the way to the purchase service.
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"

namespace quiz {

struct IAPItem {
    std::string productID;
    // 0: a consumable.
    int productType = 0;
    int value = 0;
    float price = 0;
};

struct ChangeRubyItem {
    int coinValue = 0;
    int rubyValue = 0;
};

// The shop's tables as the screen data "screens/shop.json" gives them:
//   {"iapItems": [{"productID": "ruby_pack_10", "productType": 0, "value": 10, "price": 0.99}, ...],
//    "changeRubies": [{"coinValue": 500, "rubyValue": 5}, ...]}
// A table that is not a list of such entries (amounts whole and from 0 to a million, prices from 0 to
// 10,000) is left empty and logged; entries past what the shop's pages hold are dropped.
struct ShopData {
    static constexpr const char* kResource = "screens/shop.json";
    static constexpr std::size_t kMaxPacks = 4;
    static constexpr std::size_t kMaxExchanges = 3;
    std::vector<IAPItem> iapItems;
    std::vector<ChangeRubyItem> changeRubies;

    static ShopData Parse(std::string_view json);
    static ShopData Load();
};

class Purchaser : public engine::Behaviour {
  public:
    static Purchaser* instance;
    std::vector<IAPItem> iapItems;
    std::vector<ChangeRubyItem> changeRubies;
    // A completed purchase of the pack at that index.
    engine::Event<const IAPItem&, int> onItemPurchased;

    void Awake() override;
    ~Purchaser() override;

    // True where the platform can sell packs at all.
    static bool CanBuy();
    void BuyProduct(int index);

  private:
    // Completed purchases come to this screen's packs (the service outlives the screens).
    void Listen();
};

}  // namespace quiz
