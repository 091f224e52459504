#pragma once
// The stake dialog: seven city pages, one per stake, paged through in a SnapScrollRect. Stakes above the
// player's level are locked; Play debits the page's stake from the coins, stores which stake it was and
// loads the play screen.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/snap_scroll_rect.h"
#include "engine/event.h"
#include "ui/dialog.h"

namespace quiz {

class RewardedVideoButton;

class BetDialog : public Dialog {
  public:
    static constexpr std::array<std::string_view, 7> CityNames = {"Sai Gon", "Ha Noi", "Singapore", "London",
                                                                  "Berlin",  "Moscow", "Paris"};
    static constexpr std::array<int, 7> UnlockCityLevels = {1, 2, 4, 6, 8, 10, 12};
    static constexpr engine::Color kEnabledTint = {1, 1, 1, 1};
    static constexpr engine::Color kDisabledTint = {0.8f, 0.8f, 0.8f, 1};

    // Found by node name in the dialog when not set: "scrollRect", "content", "coinText", "cityNameText",
    // "notEnoughText", "playBtn", "coinIcon", "freeText".
    SnapScrollRect* scrollRect = nullptr;
    engine::Node* content = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* cityNameText = nullptr;
    engine::Node* notEnoughText = nullptr;
    engine::Button* playBtn = nullptr;
    engine::Node* coinIcon = nullptr;
    // Says that the free stake costs nothing, where the amount would stand.
    engine::Node* freeText = nullptr;
    int selectedIndex = 0;
    // Optional: the video whose reward pays coins and starts the game (PlayWithReward).
    RewardedVideoButton* videoButton = nullptr;

    void Start() override;
    void Show() override;
    void OnPageChanged(int index);
    void NextPage();
    void PrevPage();
    void LoadGame();
    void PlayWithReward();
    void OnCloseClick();
    void UpdateButtonState();

    // The text on a locked page: "UnlockAt" with the level name of `level`, in lower case with each word
    // capitalised.
    static std::string UnlockText(int level);

  private:
    void FindWidgets();
    void TintPlayButton(engine::Color tint);
    engine::Connection pageChanged_;
    engine::Connection videoEarned_;
    // The colours of the Play button's pictures and texts as built, which the tint multiplies.
    std::vector<std::pair<engine::Graphic*, engine::Color>> playColors_;
    // Set once a stake has been paid: the play screen is on its way, a second press pays nothing.
    bool starting_ = false;
};

// The dialog in the house look under `parent` (the screen's dialog layer).
BetDialog& BuildBetDialog(engine::Node& parent);

}  // namespace quiz
