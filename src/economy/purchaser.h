#pragma once
// The ruby packs and the exchange rows of the shop (screen data), and the way to the purchase service.
#include <string>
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

class Purchaser : public engine::Behaviour {
  public:
    static Purchaser* instance;
    std::vector<IAPItem> iapItems = {{"ruby_pack_10", 0, 10, 0.99f},
                                     {"ruby_pack_60", 0, 60, 4.99f},
                                     {"ruby_pack_130", 0, 130, 9.99f},
                                     {"ruby_pack_300", 0, 300, 19.99f}};
    std::vector<ChangeRubyItem> changeRubies = {{500, 5}, {1200, 10}, {3000, 20}};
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
