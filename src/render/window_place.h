#pragma once
// The window's place between runs and full screen: F11 and Alt+Enter toggle it, and the size and place
// the window had before it filled the screen are the ones remembered.
#include <SDL.h>

#include <filesystem>

#include "render/window.h"

namespace render {

// F11, or Enter with Alt held.
bool IsFullscreenKey(const SDL_KeyboardEvent& key);
// Makes the window fill its display, with or without a window manager to ask; logs a refusal.
bool EnterFullscreen(SDL_Window* window);

class WindowPlaceKeeper {
  public:
    // Takes the window's windowed place as it opened.
    void Opened(SDL_Window* window);
    // Moves the window to the place of the last run when it `fits`, and makes it full screen when it was.
    void Restore(SDL_Window* window, const WindowPlace& saved, bool fits);
    // The window moved or changed size: remembered while it is not full screen.
    void Changed(SDL_Window* window);
    void ToggleFullscreen(SDL_Window* window);
    WindowPlace Current(SDL_Window* window) const;

  private:
    WindowPlace windowed_;
};

// Sets the window's icon from an image file; logs and goes on when it cannot be read.
void SetWindowIcon(SDL_Window* window, const std::filesystem::path& file);

}  // namespace render
