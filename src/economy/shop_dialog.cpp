/*
 * Runs the shop, which exchanges rubies for coins, sells ruby packs and rewards videos, and builds
 * its two pages. BuildShopDialog loads the tables into a Purchaser, makes one row per entry and
 * hands the widgets to the dialog; Start wires the buttons by index and FillRows writes the
 * numbers. A press thus carries a row index back to its table entry, which holds only while rows
 * and tables keep the same order. Exchanges go straight to the wallet, while packs and videos come
 * back as events and are paid through the claim dialog, or directly when there is none.
 */
#include "economy/shop_dialog.h"

#include <charconv>
#include <string>

#include "economy/claim_dialog.h"
#include "economy/currency_controller.h"
#include "economy/rewarded_video_button.h"
#include "platform/analytics.h"
#include "questions/utils.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/config_controller.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_state.h"
#include "ui/phrases.h"
#include "ui/toast.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
using engine::Color;
using engine::Node;
using engine::Vec2;

// The shortest text that reads back as the same float: 4.99 shows as 4.99.
std::string FloatText(float value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Null when there is no dialog controller; the callers then credit the wallet themselves, so that
// a reward is not lost for want of a dialog.
ClaimDialog* Claim() {
    DialogController* dialogs = DialogController::instance;
    return dialogs != nullptr ? dialogs->GetDialog<ClaimDialog>(DialogType::Claim) : nullptr;
}
}  // namespace

void ShopDialog::Start() {
    Dialog::Start();
    if (purchaser == nullptr) purchaser = node().Get<Purchaser>();
    if (purchaser != nullptr) {
        purchased_ = purchaser->onItemPurchased.Connect(
            [this](const IAPItem& item, int index) { OnItemPurchased(item, index); });
    }
    int type = 0;
    for (RewardedVideoGroup* group : {coinVideo, rubyVideo}) {
        if (group != nullptr && group->rewardedVideoButton != nullptr) {
            videoEarned_.push_back(
                group->rewardedVideoButton->onUserEarnedReward.Connect([this, type] { OnEarnReward(type); }));
        }
        // Counted even for a missing group, so that ruby stays 1 when coinVideo is null; `type` is
        // the currency index that OnEarnReward pays.
        ++type;
    }
    for (std::size_t i = 0; i < buyButtons.size(); ++i) {
        buyButtons[i]->AddListener([this, i] { OnBuyProduct(static_cast<int>(i)); });
    }
    if (Node* page = node().FindInTree("coinPage")) {
        int i = 0;
        for (auto& row : page->children()) {
            // The page also holds its heading and the video row, so rows are picked by the name
            // prefix BuildShopDialog gives them. `i` counts only those, which makes it the index
            // into changeRubies.
            if (row->name().rfind("exchange", 0) != 0) continue;
            if (auto* button = row->Find("exchangeButton")) {
                if (auto* b = button->Get<engine::Button>()) b->AddListener([this, i] { OnChangeCoin(i); });
            }
            ++i;
        }
    }
    BindButton("closeButton", [this] { OnCloseClick(); });
    BindButton("coinTabButton", [this] {
        if (snapScroll != nullptr) snapScroll->MoveToPage(COIN_PAGE);
    });
    BindButton("rubyTabButton", [this] {
        if (snapScroll != nullptr) snapScroll->MoveToPage(RUBY_PAGE);
    });
    FillRows();
}

void ShopDialog::Show() {
    Dialog::Show();
    if (topFrame != nullptr) topFrame->SetActive(false);
    // The banner never stands over the shop.
    CUtils::CloseBannerAd();
    FillRows();
    for (RewardedVideoGroup* group : {coinVideo, rubyVideo}) {
        // A group that has not started yet refreshes itself in its own Start.
        if (group != nullptr && group->started()) group->Refresh();
    }
}

// Each loop stops at the shorter of widget list and table, so a short list or table leaves rows
// untouched instead of being read past its end. Whether the platform can sell is asked anew on
// each call.
void ShopDialog::FillRows() {
    if (purchaser == nullptr) return;
    bool canBuy = Purchaser::CanBuy();
    for (std::size_t i = 0; i < priceTexts.size() && i < purchaser->iapItems.size(); ++i) {
        const IAPItem& item = purchaser->iapItems[i];
        // A price is shown only for what can be bought.
        priceTexts[i]->SetText(canBuy ? "$ " + FloatText(item.price) : Translate("NotAvailable"));
        if (i < valueTexts.size()) valueTexts[i]->SetText(Utils::NumToString(item.value));
        if (i < buyButtons.size()) buyButtons[i]->SetInteractable(canBuy);
    }
    for (std::size_t i = 0; i < coinPriceTexts.size() && i < purchaser->changeRubies.size(); ++i) {
        // The price is in rubies and the goods are coins: an entry of 500 coins for 5 rubies shows
        // 5 here and 500 beside it.
        coinPriceTexts[i]->SetText(std::to_string(purchaser->changeRubies[i].rubyValue));
        if (i < coinValueTexts.size())
            coinValueTexts[i]->SetText(std::to_string(purchaser->changeRubies[i].coinValue));
    }
    if (storeNoteText != nullptr) storeNoteText->SetPhrase(canBuy ? "TestStoreNote" : "PurchasesUnavailable");
}

void ShopDialog::SetPage(int page) {
    if (snapScroll != nullptr) snapScroll->SetPage(page);
}

void ShopDialog::OnChangeCoin(int index) {
    if (purchaser == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= purchaser->changeRubies.size())
        return;
    const ChangeRubyItem& row = purchaser->changeRubies[static_cast<std::size_t>(index)];
    // Currency 1 pays and currency 0 receives, in one transaction. On a row of 500 coins for 5
    // rubies, a player with 3 rubies gets the message and both balances stay. Success draws
    // nothing here: balance displays follow the wallet's event.
    if (!CurrencyController::ExchangeBalance(1, row.rubyValue, 0, row.coinValue)) {
        if (Toast::instance != nullptr) Toast::instance->ShowMessage(Translate("NotEnoughRuby"), 2);
    }
}

void ShopDialog::OnBuyProduct(int index) {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    // Counted before the purchase, which a store may complete at once: the press comes first in the log.
    platform::LogEvent("Product_Clicked_" + std::to_string(index));
    if (purchaser != nullptr) purchaser->BuyProduct(index);
}

// Runs from the purchase service's listener, not from the press. Only type 0 pays, `value` rubies
// (currency 1); other types are just logged. Grant sees to the payment itself, so crediting the
// wallet beside it would pay twice.
void ShopDialog::OnItemPurchased(const IAPItem& item, int index) {
    if (item.productType == 0) {
        if (ClaimDialog* claim = Claim()) {
            claim->Grant(item.value, 1);
        } else {
            CurrencyController::CreditBalance(1, item.value);
        }
    }
    platform::LogEvent("Product_Purchased_" + std::to_string(index));
}

void ShopDialog::OnEarnReward(int type) {
    if (type < 0 || type > 1) return;
    const auto& amounts = ConfigController::Config().rewardedVideoAmount;
    // A list too short for this type gives 0: with only one amount configured, the ruby video
    // (type 1) grants 0.
    int amount =
        static_cast<std::size_t>(type) < amounts.size() ? amounts[static_cast<std::size_t>(type)] : 0;
    if (ClaimDialog* claim = Claim()) {
        claim->Grant(amount, type);
    } else {
        CurrencyController::CreditBalance(type, amount);
    }
}

void ShopDialog::OnCloseClick() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Close();
}

// Brings back the frame that Show hid. This stands in the override and not in OnCloseClick, so
// that a close by another way than the button restores it too.
void ShopDialog::Close() {
    Dialog::Close();
    if (topFrame != nullptr) topFrame->SetActive(true);
}

// --- the dialog's look ---

namespace {
constexpr Vec2 kPanel = {960, 1640};
constexpr Vec2 kViewport = {900, 1240};
constexpr float kViewportY = 860;
constexpr float kRowHeight = 168;

engine::Text& Amount(Node& row, std::string name, float x, float width, Color color = Color::White()) {
    auto& text = ui::AddText(row, std::move(name), std::string(), {0, 0.5f}, {width, 80}, 54, color);
    // The position is that of the text's middle, so half the width is added to put the left edge
    // at x: 125 with a width of 110 gives 180.
    text.node().SetPosition({x + width / 2, 0});
    text.SetFont(engine::FontRole::Bold);
    text.SetAlign(engine::HAlign::Left);
    text.SetWrap(false);
    text.SetMinFontSize(28);
    return text;
}

void Icon(Node& row, std::string name, std::string sprite, float x, float size = 84) {
    Node& node = row.AddChild(std::move(name));
    node.SetAnchor({0, 0.5f});
    node.SetPosition({x, 0});
    node.SetSize({size, size});
    ui::AddPicture(node, std::move(sprite)).SetPreserveAspect(true);
}

// `top` is where the slot of row 0 begins, and the added half puts the position in the middle of a
// slot: with top 110, row 0 lies at 194 and row 1 at 362. The row is 18 units less tall than its
// slot, which leaves the gap.
Node& Row(Node& page, std::string name, int i, float top) {
    Node& row = ui::PlaceAt(page, std::move(name),
                            {kViewport.x / 2, top + kRowHeight * (static_cast<float>(i) + 0.5f)},
                            {kViewport.x - 20, kRowHeight - 18});
    ui::AddPicture(row, "home_pill");
    return row;
}

Node& Page(Node& content, std::string name, std::string title) {
    Node& page = content.AddChild(std::move(name));
    page.SetSize(kViewport);
    // The page takes the presses, so that dragging anywhere on it turns the pages.
    page.Add<engine::Image>("", Color::Hex(0x0B1030, 0.01f));
    auto& heading = ui::AddText(page, "pageTitle", std::move(title), {0.5f, 0}, {860, 80}, 50, ui::kGold);
    heading.node().SetPosition({0, 50});
    heading.SetFont(engine::FontRole::Bold);
    heading.SetWrap(false);
    heading.SetMinFontSize(28);
    return page;
}

// A video row: the button while a video can be watched, the time left in its place during the cooldown.
RewardedVideoGroup& VideoRow(Node& page, const char* prefix, const char* icon, float y) {
    std::string name(prefix);
    Node& row = ui::PlaceAt(page, name + "Video", {kViewport.x / 2, y}, {kViewport.x - 20, 170});
    auto& button = ui::AddButton(row, name + "VideoButton", "WatchVideo", {0.5f, 0.5f}, {700, 150});
    Node& reward = button.node().AddChild("reward");
    reward.SetAnchor({0, 0.5f});
    reward.SetPosition({40, 0});
    reward.SetSize({90, 90});
    ui::AddPicture(reward, icon).SetPreserveAspect(true);
    auto& video = button.node().Add<RewardedVideoButton>();
    // Each video has a cooldown clock of its own, so that watching one does not block the other.
    // limitTime stays 0, which makes Awake take the configured period.
    video.adType = name == "coin" ? "rewarded_video_coin" : "rewarded_video_ruby";

    Node& wait = row.AddChild(name + "VideoTimer");
    wait.Stretch();
    ui::AddPicture(wait, "home_pill");
    auto& label = ui::AddText(wait, "label", "NextVideoIn", {0.4f, 0.5f}, {560, 80}, 44, ui::kSilverBlue);
    label.SetWrap(false);
    label.SetMinFontSize(26);
    auto& time = ui::AddText(wait, "timerText", std::string(), {0.84f, 0.5f}, {240, 90}, 60, ui::kGold);
    time.SetFont(engine::FontRole::Bold);
    time.SetWrap(false);
    wait.SetActive(false);

    // The group sits on the row and not on the button or the timer, since those are the nodes it
    // switches off.
    auto& group = row.Add<RewardedVideoGroup>();
    group.buttonGroup = &button.node();
    group.textGroup = &wait;
    group.timerText = &time;
    group.rewardedVideoButton = &video;
    return group;
}
}  // namespace

ShopDialog& BuildShopDialog(Node& parent) {
    ui::DialogBuilder b(parent, DialogType::Shop, kPanel);
    Node& panel = b.panel();
    auto& purchaser = b.node().Add<Purchaser>();
    // The tables are in place before any row is built, since their sizes set the number of rows.
    // If the resource is missing both are empty, and the pages hold just their texts and the video
    // rows.
    ShopData data = ShopData::Load();
    purchaser.iapItems = std::move(data.iapItems);
    purchaser.changeRubies = std::move(data.changeRubies);

    auto& title = ui::AddText(panel, "title", "ShopTitle", {0, 0}, {700, 110}, 66, ui::kGold);
    title.node().SetPosition({480, 90});
    title.SetFont(engine::FontRole::Bold);
    title.SetWrap(false);
    title.SetMinFontSize(34);
    b.CloseButton();

    // The tab of the page in view carries a gold bar ("current"), the pager's page indicator.
    std::vector<Node*> currentTabs;
    auto tab = [&](const char* name, const char* phrase, float x) {
        auto& button = ui::AddButton(panel, name, phrase, {0, 0}, {400, 110}, ui::kSecondaryButton);
        button.node().SetPosition({x, 205});
        Node& current = button.node().AddChild("current");
        current.SetAnchor({0.5f, 1});
        current.SetPosition({0, 4});
        current.SetSize({300, 12});
        ui::AddPicture(current, "", ui::kGold);
        currentTabs.push_back(&current);
    };
    // The tabs are made in the order of the pages, coins then rubies, since the pager gets their
    // bars as a plain list.
    tab("coinTabButton", "Coins", 260);
    tab("rubyTabButton", "Rubies", 700);

    Node& viewport = ui::PlaceAt(panel, "scrollRect", {kPanel.x / 2, kViewportY}, kViewport);
    viewport.Add<engine::Clip>();
    Node& content = viewport.AddChild("content");
    auto& pager = viewport.Add<SnapScrollRect>();
    pager.content = &content;
    pager.pageCount = 2;
    pager.indicators = currentTabs;

    // Both pages are built first: the dialog is added last so its start hook finds every widget.
    std::vector<engine::Text*> coinPrices, coinValues, prices, values;
    std::vector<engine::Button*> buys;
    Node& coinPage = Page(content, "coinPage", "ExchangeTitle");
    for (std::size_t i = 0; i < purchaser.changeRubies.size(); ++i) {
        // Start finds these rows by the names "coinPage", "exchange" and "exchangeButton"; a
        // renamed one would lose its listener without an error.
        Node& row = Row(coinPage, "exchange" + std::to_string(i), static_cast<int>(i), 110);
        Icon(row, "rubyIcon", "home_ruby", 70);
        coinPrices.push_back(&Amount(row, "coinPriceText", 125, 110));
        auto& arrow = ui::AddText(row, "arrow", std::string(), {0, 0.5f}, {60, 80}, 54, ui::kGold);
        arrow.node().SetPosition({265, 0});
        arrow.SetText("\u2192");
        Icon(row, "coinIcon", "home_coin", 340);
        coinValues.push_back(&Amount(row, "coinValueText", 395, 170, ui::kGold));
        auto& exchange = ui::AddButton(row, "exchangeButton", "Exchange", {1, 0.5f}, {260, 120});
        exchange.node().SetPosition({-150, 0});
    }
    // Placed below the most rows the table can have, not below those loaded, so that it stays put:
    // 110 + 168 * 3 + 120 = 734.
    auto& coinVideo =
        VideoRow(coinPage, "coin", "home_coin", 110 + kRowHeight * ShopData::kMaxExchanges + 120);

    Node& rubyPage = Page(content, "rubyPage", "RubyPacksTitle");
    auto& note = ui::AddText(rubyPage, "storeNoteText", "PurchasesUnavailable", {0.5f, 0}, {860, 70}, 36,
                             ui::kSilverBlue);
    note.node().SetPosition({0, 115});
    note.SetMinFontSize(22);
    for (std::size_t i = 0; i < purchaser.iapItems.size(); ++i) {
        Node& row = Row(rubyPage, "pack" + std::to_string(i), static_cast<int>(i), 160);
        Icon(row, "rubyIcon", "home_ruby", 70);
        values.push_back(&Amount(row, "valueText", 140, 250));
        auto& buy = ui::AddButton(row, "buyButton", std::string(), {1, 0.5f}, {340, 120});
        buy.node().SetPosition({-190, 0});
        auto& price =
            ui::AddText(buy.node(), "priceText", std::string(), {0.5f, 0.5f}, {300, 90}, 46, ui::kDarkText);
        price.SetFont(engine::FontRole::Bold);
        price.SetWrap(false);
        price.SetMinFontSize(22);
        // Each pack adds one entry to each of the three lists, in table order, so that index i
        // means the same pack in all of them.
        prices.push_back(&price);
        buys.push_back(&buy);
    }
    auto& rubyVideo = VideoRow(rubyPage, "ruby", "home_ruby", 160 + kRowHeight * ShopData::kMaxPacks + 110);

    auto& shop = b.Finish<ShopDialog>();
    shop.enableAd = false;  // opened from the continue offer too, which the player is answering
    // Start wires and fills from these pointers and lists, so they must be set before it runs; an
    // empty buyButtons at that moment would leave the packs without listeners.
    shop.purchaser = &purchaser;
    shop.snapScroll = &pager;
    shop.priceTexts = prices;
    shop.valueTexts = values;
    shop.coinPriceTexts = coinPrices;
    shop.coinValueTexts = coinValues;
    shop.buyButtons = buys;
    shop.storeNoteText = &note;
    shop.coinVideo = &coinVideo;
    shop.rubyVideo = &rubyVideo;
    return shop;
}

}  // namespace quiz
