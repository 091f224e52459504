#pragma once
// Button click sounds. The sound player hooks itself in here; until one does, clicks are silent.
#include <functional>

namespace quiz {

// The button clips by index: Default for confirm and close buttons, Button2 for every plain click.
enum class SoundButton { Default = 0, Button2 = 1 };

using ButtonSoundPlayer = std::function<void(SoundButton, float volume)>;
ButtonSoundPlayer& InstalledButtonSoundPlayer();
void PlayButtonSound(SoundButton sound, float volume);

}  // namespace quiz
