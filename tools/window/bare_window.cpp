// The reference the game's window is measured against: a bare SDL window showing one line of text,
// drawn the way the game draws (software renderer into the window surface), then idle until closed.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

// Draws a single frame into the window's own surface, copies it to the screen once, then sleeps on
// events until quit or a wait error. An optional first argument replaces the default font path.
int main(int argc, char** argv) {
    const char* font = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    // Must precede the window surface's creation, or SDL may back that surface with an accelerated
    // texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failure here passes down as null, so the renderer check below covers window and surface
    // too.
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    TTF_Font* face = TTF_OpenFont(font, 48);
    if (renderer == nullptr || face == nullptr) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0x0B, 0x10, 0x30, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* line = TTF_RenderUTF8_Blended(face, "One line of text", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
    // Centres the text: a 200x60 line lands at x 170, y 450.
    SDL_Rect where{(540 - line->w) / 2, (960 - line->h) / 2, line->w, line->h};
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
    // Presenting only finishes drawing into the surface; this call puts it on screen.
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
    SDL_FreeSurface(line);
    SDL_DestroyTexture(text);
    TTF_CloseFont(face);
    // Goes before the window, which owns the surface it draws into.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
