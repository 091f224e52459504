#pragma once
// The desktop window: SDL events → engine input, the frame loop that sleeps while nothing is due, and
// drawing only when something changed.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"

namespace render {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    // SDL's GPU renderer instead of the software one.
    bool accelerated = false;
    std::string title = "Quiz Ladder";
    // Frames per second at most while something moves.
    int maxFps = 60;
    // Called after every frame of the loop (for tools that drive a real window).
    std::function<void()> afterFrame;
};

// Opens the window and runs frames until the window is closed or the game quits. Returns the process
// exit status (1 when the window could not be opened).
int RunWindow(engine::Engine& engine, const WindowOptions& options,
              const std::filesystem::path& spriteFolder);

// Renders the current tree with SDL's software renderer into a w×h image and writes it as PNG.
// Needs no display. Returns false (and logs why) on failure.
bool SaveScreenshot(engine::Node& root, const std::filesystem::path& spriteFolder, int w, int h,
                    const std::filesystem::path& file);

}  // namespace render
