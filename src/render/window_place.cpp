#include "render/window_place.h"

#include <SDL_image.h>

#include "platform/log.h"

namespace render {

bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
    SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_F11) return true;
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
}

namespace {
bool IsFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}
}  // namespace

bool EnterFullscreen(SDL_Window* window) {
    // Full screen is a request to the window manager. Without one (a bare X server) nobody answers: the
    // window keeps its size while SDL takes it for the display's and lays the frames out for that, so
    // only a strip of them shows. Covering the display first makes the window fill it either way; a
    // manager that honours the request sizes it as it likes, and says so.
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{0, 0, 0, 0};
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        platform::LogError(std::string("window: cannot change full screen: ") + SDL_GetError());
        return false;
    }
    return true;
}

void WindowPlaceKeeper::Opened(SDL_Window* window) {
    // A window that opens full screen goes back to the default size, centred.
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    Changed(window);
}

void WindowPlaceKeeper::Restore(SDL_Window* window, const WindowPlace& saved, bool fits) {
    if (fits) {
        windowed_ = saved;
        windowed_.fullscreen = false;
        if (!IsFullscreen(window)) {
            SDL_SetWindowSize(window, saved.width, saved.height);
            SDL_SetWindowPosition(window, saved.x, saved.y);
        }
    }
    if (saved.fullscreen && !IsFullscreen(window)) EnterFullscreen(window);
}

void WindowPlaceKeeper::Changed(SDL_Window* window) {
    if (IsFullscreen(window)) return;
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.width, &windowed_.height);
    // A window is placed by its frame but tells where its inside is: without this it would creep down by
    // its title bar at every run.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        windowed_.x -= left;
        windowed_.y -= top;
    }
}

void WindowPlaceKeeper::ToggleFullscreen(SDL_Window* window) {
    if (!IsFullscreen(window)) {
        Changed(window);
        EnterFullscreen(window);
        return;
    }
    if (SDL_SetWindowFullscreen(window, 0) != 0) {
        platform::LogError(std::string("window: cannot change full screen: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowSize(window, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
}

WindowPlace WindowPlaceKeeper::Current(SDL_Window* window) const {
    WindowPlace place = windowed_;
    place.fullscreen = IsFullscreen(window);
    return place;
}

void SetWindowIcon(SDL_Window* window, const std::filesystem::path& file) {
    if (file.empty()) return;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (icon == nullptr) {
        platform::LogError("window: cannot read the icon " + file.string() + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace render
