#pragma once
// The play screen (scene 1): the prize ladder, the question screen and their dialogs, wired to one
// GameController. Node names follow the controller's fields ("questionText", "timerProgress",
// "answerButtons0" … "answerButtons3", "rung1" … "rung15"); dialogs are named after their kind
// ("Continue", "EndGame", "LeaveGame", "Claim", "SelectVoice") and their buttons after what they do.
#include "engine/node.h"
#include "game/play_screen_data.h"
#include "voice/voice_data.h"

namespace quiz {

class GameController;

// Builds the screen under `root` with the screen data of the resources.
void BuildPlayScene(engine::Node& root);
// Builds the screen with the given data; returns its controller.
GameController& BuildPlayScreen(engine::Node& root, const PlayScreenData& data,
                                const VoiceData& voice = VoiceData());

}  // namespace quiz
