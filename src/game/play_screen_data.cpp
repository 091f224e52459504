/*
 * Turns the JSON text of the play screen's resource into a PlayScreenData, falling back to
 * defaults entry by entry. Load reads the resource and hands its text to Parse, which starts from
 * a default-built object and overwrites a field only after its entry has passed the checks. A
 * rejected entry goes through Complain and leaves its field as it was, so one bad value does not
 * affect the others. ReadColor and ReadSprite apply this rule to the colour and sprite fields.
 */
#include "game/play_screen_data.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace quiz {
namespace {

using Json = nlohmann::json;

// Pairs of money and baseCoin, lowest rung first: index 0 is the 100 rung and index 14 the 1000000
// rung.
constexpr std::array<QuestionAward, PlayScreenData::kRungs> kDefaultAwards = {{
    {100, 1},
    {200, 2},
    {300, 3},
    {500, 5},
    {1000, 8},
    {2000, 12},
    {4000, 18},
    {8000, 25},
    {16000, 35},
    {32000, 50},
    {64000, 70},
    {125000, 100},
    {250000, 140},
    {500000, 200},
    {1000000, 300},
}};

// Only logs. The message says that the default is used, so a caller must leave its field untouched
// when it complains.
void Complain(std::string_view what) {
    platform::LogError(std::string(PlayScreenData::kResource) + ": " + std::string(what) +
                       "; using the default");
}

// Accepts only numbers stored as integers, so 30.0 and "30" give none. The range is checked at 64
// bits because narrowing first could turn 3000000000 into a different, plausible int.
std::optional<int> Int(const Json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    auto v = value.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// A missing key keeps the default silently; a key that is present but unusable, null included,
// keeps it with a log line.
void ReadColor(const Json& doc, const char* key, engine::Color& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    std::optional<engine::Color> color = it->is_string() ? ParseColor(it->get<std::string>()) : std::nullopt;
    if (color) {
        out = *color;
    } else {
        Complain(std::string(key) + " is not a colour");
    }
}

// An empty string counts as malformed. Whether a sprite of that name exists is not checked here.
void ReadSprite(const Json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_string() && !it->get<std::string>().empty()) {
        out = it->get<std::string>();
    } else {
        Complain(std::string(key) + " is not a sprite name");
    }
}

}  // namespace

// The member initialiser in the header leaves the awards at zero; this replaces them with the
// ladder, so a default-built object is complete.
PlayScreenData::PlayScreenData() : awardForQuestion(kDefaultAwards) {}

std::optional<engine::Color> ParseColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text.front() != '#') return std::nullopt;
    std::uint32_t value = 0;
    auto digits = text.substr(1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops at the first character that is not a hex digit, so the end must be checked
    // as well: "#12G456" parses as 0x12 but is rejected because digits remain.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (digits.size() == 6) return engine::Color::Hex(value);
    // With eight digits the lowest byte is the alpha: "#8A93B8C0" gives colour 0x8A93B8 and alpha
    // 192 / 255, about 0.75.
    return engine::Color::Hex(value >> 8, static_cast<float>(value & 0xff) / 255.0f);
}

PlayScreenData PlayScreenData::Parse(std::string_view json) {
    PlayScreenData data;
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so
    // broken text and a top-level array both end in the branch below.
    Json doc = Json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        Complain("not a JSON object");
        return data;
    }
    if (auto it = doc.find("awardForQuestion"); it != doc.end()) {
        bool good = it->is_array() && it->size() == kRungs;
        std::array<QuestionAward, kRungs> awards{};
        // The table is taken whole or not at all. Rows go into a temporary array, and the first
        // bad one clears `good`, which ends the loop. Testing `good` first also keeps a list of
        // the wrong length from being indexed.
        for (std::size_t i = 0; good && i < kRungs; ++i) {
            const Json& entry = (*it)[i];
            // A missing member reads as JSON null, which Int rejects, so it counts as a bad row.
            auto money = entry.is_object() ? Int(entry.value("money", Json())) : std::nullopt;
            auto coin = entry.is_object() ? Int(entry.value("baseCoin", Json())) : std::nullopt;
            good = money && coin;
            if (good) awards[i] = {*money, *coin};
        }
        if (good) {
            data.awardForQuestion = awards;
        } else {
            Complain("awardForQuestion needs 15 entries of integer money and baseCoin");
        }
    }
    if (auto it = doc.find("questionTimer"); it != doc.end()) {
        // Whole seconds; the countdown's fill divides by it, so it must be positive.
        auto seconds = Int(*it);
        if (seconds && *seconds > 0 && *seconds <= 3600) {
            data.questionTimer = *seconds;
        } else {
            Complain("questionTimer must be whole seconds from 1 to 3600");
        }
    }
    if (auto it = doc.find("autoLoadNextQuestion"); it != doc.end()) {
        if (it->is_boolean()) {
            data.autoLoadNextQuestion = it->get<bool>();
        } else {
            Complain("autoLoadNextQuestion is not true or false");
        }
    }
    ReadColor(doc, "finishQuestionColor", data.finishQuestionColor);
    ReadColor(doc, "circleTimerFromColor", data.circleTimerFromColor);
    ReadColor(doc, "circleTimerToColor", data.circleTimerToColor);
    ReadColor(doc, "normalOverlayColor", data.normalOverlayColor);
    ReadColor(doc, "victoryOverlayColor", data.victoryOverlayColor);
    ReadSprite(doc, "currentLevelButtonSprite", data.currentLevelButtonSprite);
    ReadSprite(doc, "normalLevelButtonSprite", data.normalLevelButtonSprite);
    ReadSprite(doc, "rightAnswerButtonSprite", data.rightAnswerButtonSprite);
    ReadSprite(doc, "wrongAnswerButtonSprite", data.wrongAnswerButtonSprite);
    ReadSprite(doc, "normalAnswerButtonSprite", data.normalAnswerButtonSprite);
    ReadSprite(doc, "selectAnswerButtonSprite", data.selectAnswerButtonSprite);
    ReadSprite(doc, "mcOn", data.mcOn);
    ReadSprite(doc, "mcOff", data.mcOff);
    ReadSprite(doc, "topAnswer", data.topAnswer);
    ReadSprite(doc, "remainderAnswer", data.remainderAnswer);
    if (auto it = doc.find("maxColumnHeight"); it != doc.end()) {
        // Layout units of the chart, which is 720 high.
        if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 600) {
            data.maxColumnHeight = it->get<float>();
        } else {
            Complain("maxColumnHeight must be a number above 0 and at most 600");
        }
    }
    return data;
}

PlayScreenData PlayScreenData::Load() {
    auto text = platform::ReadResource(kResource);
    if (!text) {
        Complain("missing");
        return PlayScreenData();
    }
    return Parse(*text);
}

}  // namespace quiz
