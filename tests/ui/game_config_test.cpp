/*
 * Checks how a configuration record is parsed from JSON and how the controller chooses between a
 * stored record and the built-in one. Parsing is all or nothing: one wrong type, one number out of
 * range or fewer than two reward amounts rejects the record and gives a reason. The controller
 * tests build on that, since a stored record that fails to parse leaves the built-in configuration
 * in force. They also follow the static instance pointer through creation and destruction of its
 * node.
 */
#include "ui/game_config.h"

#include <gtest/gtest.h>

#include "support/ui_fixture.h"
#include "ui/config_controller.h"

namespace quiz {
namespace {

TEST(GameConfig, ReadsEveryFieldAndGivesAbsentOnesTheirEmptyValues) {
    auto full = GameConfig::FromJson(R"({
        "admob": {"androidInterstitial": "ai", "iosInterstitial": "ii", "androidBanner": "ab",
                  "iosBanner": "ib", "androidRewarded": "ar", "iosRewarded": "ir"},
        "adPeriod": 120, "rewardedVideoPeriod": 300, "rewardedVideoAmount": [100, 2, 9],
        "androidPackageID": "pkg", "iosAppID": "ios", "macAppID": "mac", "facebookPageID": "fb",
        "unknownField": {"ignored": true}})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->admob.androidInterstitial, "ai");
    EXPECT_EQ(full->admob.iosRewarded, "ir");
    EXPECT_EQ(full->adPeriod, 120);
    EXPECT_EQ(full->rewardedVideoPeriod, 300);
    EXPECT_EQ(full->rewardedVideoAmount, (std::vector<int>{100, 2, 9}));
    EXPECT_EQ(full->androidPackageID, "pkg");
    EXPECT_EQ(full->facebookPageID, "fb");

    // The reward amounts are the one field that may not be left out, so this is close to the
    // smallest record accepted.
    auto sparse = GameConfig::FromJson(R"({"rewardedVideoAmount": [1, 2]})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->adPeriod, 0);
    EXPECT_EQ(sparse->admob.androidBanner, "");
    EXPECT_EQ(sparse->macAppID, "");
}

// Both ends of a range are inclusive: 0 and 2592000 for the periods (30 days of 86400 seconds), 0
// and 1000000 for a reward amount.
TEST(GameConfig, NumbersAtTheEdgesOfTheirRangesAreTaken) {
    auto edge = GameConfig::FromJson(
        R"({"adPeriod": 0, "rewardedVideoPeriod": 2592000, "rewardedVideoAmount": [0, 1000000]})");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->rewardedVideoPeriod, GameConfig::kMaxPeriodSeconds);
    EXPECT_EQ(edge->rewardedVideoAmount, (std::vector<int>{0, GameConfig::kMaxRewardAmount}));
}

TEST(GameConfig, ANumberOutsideItsRangeRejectsTheRecordAndSaysWhich) {
    // The second text need only occur within the reason, so some entries give just its beginning.
    // An entry beyond the required two is checked as well, as [5, 2, -1] shows.
    // 18446744073709551615 is the largest unsigned 64-bit value; read as signed it would become
    // -1, so the reason must show it in full.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"rewardedVideoAmount": [-5, 2]})", "rewardedVideoAmount[0] is -5, not within 0 to 1000000"},
        {R"({"rewardedVideoAmount": [5, 1000001]})",
         "rewardedVideoAmount[1] is 1000001, not within 0 to 1000000"},
        {R"({"rewardedVideoAmount": [5, 2, -1]})", "rewardedVideoAmount[2] is -1"},
        {R"({"rewardedVideoAmount": [5, 18446744073709551615]})",
         "rewardedVideoAmount[1] is 18446744073709551615"},
        {R"({"rewardedVideoAmount": [5, 2], "adPeriod": -1})", "adPeriod is -1, not within 0 to 2592000"},
        {R"({"rewardedVideoAmount": [5, 2], "rewardedVideoPeriod": 2592001})",
         "rewardedVideoPeriod is 2592001"},
    };
    for (auto [json, message] : cases) {
        // Declared inside the loop so that a reason from an earlier case cannot satisfy this one.
        std::string why;
        EXPECT_FALSE(GameConfig::FromJson(json, &why)) << json;
        EXPECT_NE(why.find(message), std::string::npos) << why;
    }
}

TEST(GameConfig, RejectsTheWholeRecordWhenAFieldIsWrongOrTheRewardsAreTooFew) {
    // Grouped by cause: text that is no JSON object, then fields of a wrong type or size, then a
    // reward list that is malformed, too short or absent. 3000000000 lies above the period limit
    // and does not fit a 32-bit int either; null counts as a wrong type, not as an absent field.
    const char* bad[] = {
        "",
        "not json",
        "[1, 2]",
        R"("text")",
        R"({"rewardedVideoAmount": [1, 2], "adPeriod": "120"})",
        R"({"rewardedVideoAmount": [1, 2], "adPeriod": 1.5})",
        R"({"rewardedVideoAmount": [1, 2], "adPeriod": 3000000000})",
        R"({"rewardedVideoAmount": [1, 2], "rewardedVideoPeriod": null})",
        R"({"rewardedVideoAmount": [1, 2], "androidPackageID": 7})",
        R"({"rewardedVideoAmount": [1, 2], "admob": "ids"})",
        R"({"rewardedVideoAmount": [1, 2], "admob": {"iosBanner": false}})",
        R"({"rewardedVideoAmount": [1, "2"]})",
        R"({"rewardedVideoAmount": {"coins": 1, "rubies": 2}})",
        R"({"rewardedVideoAmount": [100]})",
        R"({"rewardedVideoAmount": []})",
        R"({"adPeriod": 120})",
    };
    for (const char* json : bad) {
        std::string why;
        EXPECT_FALSE(GameConfig::FromJson(json, &why)) << json;
        EXPECT_FALSE(why.empty()) << json;
    }
}

class ConfigControllerTest : public testing::UiTest {
  protected:
    // The configuration can be read as soon as Add returns; the tests below do so without stepping
    // a frame.
    ConfigController& Create() {
        auto& node = engine.root().AddChild("Config");
        return node.Add<ConfigController>();
    }
};

TEST_F(ConfigControllerTest, StartsFromTheScreenDataAndPrefersAValidStoredConfiguration) {
    GameConfig initial = ConfigController::InitialConfig();
    EXPECT_GE(initial.rewardedVideoAmount.size(), 2u);
    EXPECT_GT(initial.adPeriod, 0);

    auto& plain = Create();
    EXPECT_EQ(ConfigController::instance, &plain);
    EXPECT_EQ(plain.versionAPI, "v1");
    EXPECT_EQ(ConfigController::Config().rewardedVideoAmount, initial.rewardedVideoAmount);
    // Destruction takes effect with the next frame, so the instance pointer is checked after
    // Frame. Without an instance, Config still yields two reward amounts, both 0, so reading
    // either entry stays within bounds.
    plain.node().Destroy();
    Frame();
    EXPECT_EQ(ConfigController::instance, nullptr);
    EXPECT_EQ(ConfigController::Config().rewardedVideoAmount, (std::vector<int>{0, 0}));

    // The version is part of the storage key: "v7" leads to game_config_v7. Both values must be in
    // place before Create, which reads them.
    settings->Set("config.versionAPI", "v7");
    store->SetString("game_config_v7", R"({"rewardedVideoAmount": [40, 4], "adPeriod": 90})");
    auto& stored = Create();
    EXPECT_EQ(stored.config.rewardedVideoAmount, (std::vector<int>{40, 4}));
    EXPECT_EQ(stored.config.adPeriod, 90);
    stored.node().Destroy();
    Frame();

    // One reward amount is too few, so the whole stored record is dropped and the built-in amounts
    // apply, not a mixture of the two.
    store->SetString("game_config_v7", R"({"rewardedVideoAmount": [40]})");
    auto& broken = Create();
    EXPECT_EQ(broken.config.rewardedVideoAmount, initial.rewardedVideoAmount);
}

TEST_F(ConfigControllerTest, WithoutAServerAddressNothingIsRequested) {
    auto& config = Create();
    // Gives the controller a frame in which it could start a request.
    Frame();
    EXPECT_TRUE(config.rootUrl.empty());
    EXPECT_FALSE(config.requesting());
    EXPECT_EQ(log->Count("GetDataFromServer"), 0);
}

}  // namespace
}  // namespace quiz
