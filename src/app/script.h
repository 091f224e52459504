#pragma once
// The headless script: one command a line.
//   wait SECONDS | click PATH | back | key NAME | pause | resume | close | clock SECONDS | dump [PATH]
//   expect PATH TEXT | absent PATH | screenshot FILE | echo TEXT | quit
// Blank lines and lines starting with '#' are skipped. Each command's output is flushed before the next
// line is read, so another program can drive the game through a pipe.
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>

#include "app/headless.h"

namespace app {

struct ScriptContext {
    // Writes a PNG of the current frame; false on failure.
    std::function<bool(const std::filesystem::path&)> screenshot;
    // The longest `wait`: a day of game time runs in seconds; a longer one is a script error.
    double maxWaitSeconds = 86400;
};

// Runs commands until `quit` or the end of the input: 0. A script error prints one line and gives 1.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err, HeadlessDriver& driver,
              const ScriptContext& context);

}  // namespace app
