#pragma once
// The shop: page 0 turns rubies into coins ("exchange<i>/exchangeButton") and offers a coin video
// ("coinVideoButton"); page 1 sells ruby packs ("pack<i>/buyButton") and offers a ruby video
// ("rubyVideoButton"). Every amount granted goes through the claim dialog, which pays when it closes.
// Where the platform sells nothing, the packs say so, show no price and cannot be pressed.
#include <vector>

#include "economy/purchaser.h"
#include "economy/snap_scroll_rect.h"
#include "engine/event.h"
#include "ui/dialog.h"

namespace quiz {

class RewardedVideoButton;
class RewardedVideoGroup;

class ShopDialog : public Dialog {
  public:
    static constexpr int COIN_PAGE = 0;
    static constexpr int RUBY_PAGE = 1;

    std::vector<engine::Text*> priceTexts;
    std::vector<engine::Text*> valueTexts;
    std::vector<engine::Text*> coinPriceTexts;
    std::vector<engine::Text*> coinValueTexts;
    std::vector<engine::Button*> buyButtons;
    engine::Text* storeNoteText = nullptr;
    RewardedVideoGroup* coinVideo = nullptr;
    RewardedVideoGroup* rubyVideo = nullptr;
    SnapScrollRect* snapScroll = nullptr;
    Purchaser* purchaser = nullptr;
    // The screen's top bar, tagged "Top"; hidden while the shop is open. May be absent.
    engine::Node* topFrame = nullptr;

    void Start() override;
    void Show() override;
    void Close() override;

    void SetPage(int page);
    void OnChangeCoin(int index);
    void OnBuyProduct(int index);
    void OnItemPurchased(const IAPItem& item, int index);
    void OnEarnReward(int type);
    void OnCloseClick();

  private:
    void FillRows();
    engine::Connection purchased_;
    std::vector<engine::Connection> videoEarned_;
};

// The dialog in the house look under `parent` (the screen's dialog layer), with its Purchaser.
ShopDialog& BuildShopDialog(engine::Node& parent);

}  // namespace quiz
