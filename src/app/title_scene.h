#pragma once
// The opening scene until the home screen exists: the name, a pulsing Play button, and a line of Arabic
// and one of Hindi that show the text path shapes and orders both scripts.
#include "engine/node.h"

namespace app {

void BuildTitleScene(engine::Node& root);

}  // namespace app
