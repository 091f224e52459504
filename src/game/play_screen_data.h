#pragma once
// The play screen's tunable data, read from the resource "screens/play.json": the prize table, the
// question time, the automatic hand-over from the ladder, colours and sprite names. Absent or malformed
// entries keep the defaults below (one error line names each), so a damaged file never stops a game.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/types.h"
#include "game/question_award.h"

namespace quiz {

struct PlayScreenData {
    static constexpr int kRungs = 15;
    static constexpr const char* kResource = "screens/play.json";

    std::array<QuestionAward, kRungs> awardForQuestion{};
    int questionTimer = 30;
    bool autoLoadNextQuestion = true;
    // The same values as the shipped file, which a test compares with these.
    engine::Color finishQuestionColor = engine::Color::Hex(0x8A93B8, 0xC0 / 255.0f);
    engine::Color circleTimerFromColor = engine::Color::Hex(0x2ECC71);
    engine::Color circleTimerToColor = engine::Color::Hex(0xE74C3C);
    engine::Color normalOverlayColor = engine::Color::Hex(0x050818, 0xD1 / 255.0f);
    engine::Color victoryOverlayColor = engine::Color::Hex(0x1C0838, 0xDB / 255.0f);
    std::string currentLevelButtonSprite = "play_rung_current";
    std::string normalLevelButtonSprite = "play_rung_normal";
    std::string rightAnswerButtonSprite = "play_answer_right";
    std::string wrongAnswerButtonSprite = "play_answer_wrong";
    std::string normalAnswerButtonSprite = "answer_button";
    std::string selectAnswerButtonSprite = "play_answer_chosen";
    std::string mcOn = "play_host_on";
    std::string mcOff = "play_host_off";
    // The audience chart: bar sprites for the largest share and the others, and the largest bar's height.
    std::string topAnswer = "audience_bar_top";
    std::string remainderAnswer = "audience_bar";
    float maxColumnHeight = 520;

    PlayScreenData();
    // The data of a JSON text; defaults where it says nothing usable.
    static PlayScreenData Parse(std::string_view json);
    // From the installed resources; the defaults when the resource is missing.
    static PlayScreenData Load();

    friend bool operator==(const PlayScreenData&, const PlayScreenData&) = default;
};

// "#RRGGBB" or "#RRGGBBAA"; none for anything else.
std::optional<engine::Color> ParseColor(std::string_view text);

}  // namespace quiz
