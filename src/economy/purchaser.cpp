/*
 * Reads the shop's tables out of JSON and passes purchases between the shop and the platform's
 * purchase service. Load reads the resource and hands it to Parse, which fills a ShopData from two
 * checked tables; a failure there is logged and leaves tables empty. A Purchaser holds such tables
 * as the live list of packs: BuyProduct turns an index into a product ID for the service, and the
 * listener set by Listen turns the reported ID back into an index and raises onItemPurchased.
 */
#include "economy/purchaser.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/log.h"
#include "platform/purchases.h"
#include "platform/resources.h"

namespace quiz {
namespace {
using Json = nlohmann::json;
constexpr std::int64_t kMaxAmount = 1'000'000;
constexpr double kMaxPrice = 10'000;

void Complain(std::string_view what) {
    platform::LogError(std::string(ShopData::kResource) + ": " + std::string(what));
}

// Gives nothing for a key that is absent, not an integer or out of range, so that a reader can
// refuse the whole entry. 10 passes; 10.0 parses as a floating-point number and is refused, as is
// 1000001.
std::optional<int> Amount(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
    auto v = it->get<std::int64_t>();
    if (v < 0 || v > kMaxAmount) return std::nullopt;
    return static_cast<int>(v);
}

// The entries of the list `key`, each read by `read`; none at all when one of them is wrong.
template <class T, class Read>
std::vector<T> Table(const Json& doc, const char* key, std::size_t max, Read read) {
    std::vector<T> rows;
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        Complain(std::string(key) + " is not a list");
        return rows;
    }
    for (const Json& entry : *it) {
        std::optional<T> row = entry.is_object() ? read(entry) : std::nullopt;
        if (!row) {
            Complain(std::string(key) + " has an entry that cannot be read; the table is left empty");
            // One bad entry drops the rows already read as well. The limit is applied after the
            // loop, so a bad entry past the limit also empties the table.
            return {};
        }
        rows.push_back(*row);
    }
    if (rows.size() > max) {
        Complain(std::string(key) + " has more entries than the shop shows; the first " +
                 std::to_string(max) + " are kept");
        rows.resize(max);
    }
    return rows;
}
}  // namespace

ShopData ShopData::Parse(std::string_view json) {
    ShopData data;
    // With exceptions turned off, malformed text gives a discarded value, which is_object refuses
    // like any other non-object.
    Json doc = Json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        Complain("not a JSON object");
        return data;
    }
    data.iapItems = Table<IAPItem>(doc, "iapItems", kMaxPacks, [](const Json& e) -> std::optional<IAPItem> {
        auto id = e.find("productID");
        auto type = Amount(e, "productType");
        auto value = Amount(e, "value");
        auto price = e.find("price");
        if (id == e.end() || !id->is_string() || id->get<std::string>().empty() || !type || !value ||
            price == e.end() || !price->is_number() || price->get<double>() < 0 ||
            price->get<double>() > kMaxPrice)
            return std::nullopt;
        return IAPItem{id->get<std::string>(), *type, *value, price->get<float>()};
    });
    data.changeRubies = Table<ChangeRubyItem>(doc, "changeRubies", kMaxExchanges,
                                              [](const Json& e) -> std::optional<ChangeRubyItem> {
                                                  auto coins = Amount(e, "coinValue");
                                                  auto rubies = Amount(e, "rubyValue");
                                                  if (!coins || !rubies) return std::nullopt;
                                                  return ChangeRubyItem{*coins, *rubies};
                                              });
    return data;
}

ShopData ShopData::Load() {
    auto text = platform::ReadResource(kResource);
    if (!text) {
        Complain("missing; the shop has no packs and no exchange");
        return {};
    }
    return Parse(*text);
}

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
            // The copy keeps the item whole for the handlers even if one of them changes iapItems.
            IAPItem item = iapItems[i];
            onItemPurchased.Raise(item, static_cast<int>(i));
            return;
        }
        platform::LogError("store: a purchase of an unknown product " + productId);
    });
}

// The listener captures this object, so it must be gone from the service before the object is.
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
    // Set before Buy, so that a purchase the service completes inside that call already finds its
    // listener.
    Listen();
    platform::PurchaseService()->Buy(iapItems[static_cast<std::size_t>(index)].productID);
}

}  // namespace quiz
