#pragma once
// Wall-clock helpers and action clocks, and the random picks and shuffles.
//
// An action clock remembers, under the plain key action + "_time", when an action last happened, in
// seconds since 1 January 1970 in the device's local time (not UTC); it limits how often the action may
// happen again. A clock set backwards makes the elapsed time negative, so the action stays unavailable
// until the clock passes the stored time plus the period again.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/random.h"
#include "ui/scene_index.h"

namespace quiz {

class CUtils {
  public:
    // Seconds since 1970-01-01 00:00 in device local time.
    static double GetCurrentTime();
    static double GetCurrentTimeInDays();
    static double GetCurrentTimeInMills();

    // True when the action's clock is set and at least `period` whole seconds have passed since it. With
    // no clock: `availableFirstTime`, and when that is false the clock starts now.
    static bool IsActionAvailable(std::string_view action, int period, bool availableFirstTime = false);
    static void SetActionTime(std::string_view action);
    static void SetActionTime(std::string_view action, double time);
    // 0 when the clock is not set.
    static double GetActionTime(std::string_view action);
    // Now minus the clock; 0 when it is not set.
    static double GetActionDeltaTime(std::string_view action);
    // Seconds until the action is available again, never below 0; 0 when the clock is not set.
    static double GetActionRemainTime(std::string_view action, int period);

    // The rating: RateGame opens the store page and remembers that the player went there ("rate_game" in
    // the protected store); SetRateGame only remembers; IsGameRated reads it.
    static void RateGame();
    static void SetRateGame();
    static bool IsGameRated();
    // The setting "links.storePageUrl" (QUIZLADDER_STORE_PAGE_URL) followed by the configuration's
    // androidPackageID, percent-encoded; empty when the setting is.
    static std::string StorePageAddress();
    // "mailto:" and the setting "links.feedbackMail" (QUIZLADDER_FEEDBACK_MAIL); empty when it is.
    static std::string FeedbackAddress();

    // The advertising service, as the dialogs reach it (Dialog::Adverts); nothing when none is installed.
    static void ShowBannerAd();
    static void CloseBannerAd();
    static void ShowInterstitialAd();

    // Replaces the current screen by screen `sceneIndex` (HOME_SCENE, PLAY_SCENE, REVIEW_SCENE) at the end of this frame; with the fader, after
    // the screen has faded out (at once when there is no fader).
    static void LoadScene(int sceneIndex, bool useScreenFader);
    // Loads the current screen again the same way.
    static void ReloadScene(bool useScreenFader);

    // One element with a uniform index in [0, size); a value-initialised element when there is none.
    template <class Array>
    static auto GetRandom(const Array& array) {
        using T = std::remove_cvref_t<decltype(*std::begin(array))>;
        auto size = static_cast<int>(std::size(array));
        if (size <= 0) return T{};
        return T(*(std::begin(array) + platform::Rng().Range(0, size)));
    }

    // Swaps every position i with a position drawn from the whole array. Some orders come up more often
    // than others; the game's arrays are shuffled this way on purpose. Lists use IListExtensions.
    template <class Array>
    static void Shuffle(Array& array) {
        auto size = static_cast<int>(std::size(array));
        auto first = std::begin(array);
        for (int i = 0; i < size; ++i) {
            int j = platform::Rng().Range(0, size);
            using std::swap;
            swap(*(first + i), *(first + j));
        }
    }
};

class IListExtensions {
  public:
    // The uniform forward shuffle: position i is swapped with a position drawn from [i, size).
    template <class List>
    static void Shuffle(List& list) {
        auto size = static_cast<int>(std::size(list));
        auto first = std::begin(list);
        for (int i = 0; i + 1 < size; ++i) {
            int a = platform::Rng().Range(i, size);
            using std::swap;
            swap(*(first + i), *(first + a));
        }
    }
};

}  // namespace quiz
