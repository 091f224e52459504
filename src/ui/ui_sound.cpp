/*
 * Holds the one player in a function-local static, built on first use, so installation order
 * doesn't matter.
 */
#include "ui/ui_sound.h"

namespace quiz {

ButtonSoundPlayer& InstalledButtonSoundPlayer() {
    static ButtonSoundPlayer player;
    return player;
}

void PlayButtonSound(SoundButton sound, float volume) {
    if (auto& play = InstalledButtonSoundPlayer()) play(sound, volume);
}

}  // namespace quiz
