#pragma once
// The desktop window: SDL events → engine input, the frame loop that sleeps while nothing is due, and
// drawing only when something changed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace render {

// Where the window stands and how big it is when not full screen, and whether it is full screen.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
};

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
    // The first frame, shown before anything is loaded: the backdrop's gradient, as stops from the top
    // (0) to the bottom (1) with their colours (0xRRGGBB).
    std::vector<std::pair<float, std::uint32_t>> backdrop = {
        {0.0f, 0x0B1030}, {0.55f, 0x1A0E44}, {1.0f, 0x2A0B4F}};
};

// A rectangle on the desktop, in screen coordinates.
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
};
// Where a w×h window goes in `area`: centred, at its own size when that fits, else as large as fits in
// the same shape.
WindowRect FitToArea(WindowRect area, int w, int h);
// Whether a window at `place` (its frame included) lies wholly on one of `displays`.
bool FitsADisplay(const WindowPlace& place, const std::vector<WindowRect>& displays);

// The desktop window, opened and shown first thing (with the backdrop as its first frame) so that it is
// on screen while the game loads, then running the game's frames.
class Window {
  public:
    // Null when no window could be opened (logged).
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // The place of the last run, taken instead of the first fitted one when it still lies wholly on a
    // connected display (a display unplugged since would leave the window out of sight); its full
    // screen is taken either way. False when the place was not taken.
    bool Restore(const WindowPlace& saved);
    // The window's icon (an SVG or PNG); logged and left without one when it cannot be read.
    void SetIcon(const std::filesystem::path& file);
    // Told where the window was when it closes, to be remembered for the next run.
    void OnClose(std::function<void(const WindowPlace&)> onClose);
    // Runs frames until the window is closed or the game quits; returns the process exit status.
    int Run(engine::Engine& engine, const std::filesystem::path& spriteFolder);

  private:
    class Loop;
    explicit Window(std::unique_ptr<Loop> loop);
    std::unique_ptr<Loop> loop_;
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
