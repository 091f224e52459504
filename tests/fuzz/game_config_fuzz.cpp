// The game configuration: a record comes out only with every number inside its range.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "ui/game_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto config = quiz::GameConfig::FromJson(text, &why);
    // A record and a reason exclude each other: a refusal must say why, and a success must leave
    // the text empty.
    FUZZ_CHECK(config.has_value() == why.empty());
    // Refused input is a normal end, not a finding.
    if (!config) return 0;
    using quiz::GameConfig;
    FUZZ_CHECK(config->adPeriod >= 0 && config->adPeriod <= GameConfig::kMaxPeriodSeconds);
    FUZZ_CHECK(config->rewardedVideoPeriod >= 0 &&
               config->rewardedVideoPeriod <= GameConfig::kMaxPeriodSeconds);
    // An empty list would pass the range loop below unnoticed, so its length is checked
    // separately.
    FUZZ_CHECK(config->rewardedVideoAmount.size() >= 2);
    for (int amount : config->rewardedVideoAmount)
        FUZZ_CHECK(amount >= 0 && amount <= GameConfig::kMaxRewardAmount);
    return 0;
}
