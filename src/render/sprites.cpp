#include "render/sprites.h"

#include <SDL_image.h>

#include "platform/desktop/file_io.h"
#include "platform/desktop/file_resources.h"
#include "platform/log.h"

namespace render {

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Clear() {
    for (auto& [key, texture] : textures_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    textures_.clear();
    opaque_.clear();
}

namespace {
bool AllOpaque(SDL_Surface* surface) {
    if (surface->format->Amask == 0) return true;
    if (SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        auto* row =
            static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
                       static_cast<std::size_t>(std::min<int>(4, surface->format->BytesPerPixel)));
            if ((pixel & surface->format->Amask) != surface->format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}
}  // namespace

SDL_Surface* SpriteCache::Load(const std::string& name, int w, int h) {
    if (missing_.count(name) != 0) return nullptr;
    SDL_Surface* surface = nullptr;
    std::string why;
    // A name from screen data must not reach a file outside the sprite folder.
    if (!platform::desktop::IsNameInsideFolder(name)) {
        why = "not a name inside the sprite folder";
    } else {
        const auto cap = platform::desktop::FileResources::CapFor("sprites/");
        auto file = platform::desktop::ReadRegularFile(folder_ / (name + ".svg"), cap);
        bool svg = file.fault != platform::desktop::ReadFault::Missing;
        if (!svg) file = platform::desktop::ReadRegularFile(folder_ / (name + ".png"), cap);
        if (file.text) {
            SDL_RWops* rw = SDL_RWFromConstMem(file.text->data(), static_cast<int>(file.text->size()));
            if (rw != nullptr) surface = svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
            if (rw != nullptr) SDL_RWclose(rw);
            if (surface == nullptr) why = IMG_GetError();
        } else {
            why = file.why;
        }
    }
    if (surface == nullptr) {
        platform::LogError("sprites: cannot load '" + name + "': " + why);
        missing_[name] = true;
    }
    return surface;
}

SDL_Point SpriteCache::NaturalSize(const std::string& name) {
    if (auto it = natural_.find(name); it != natural_.end()) return it->second;
    SDL_Point size{0, 0};
    if (SDL_Surface* surface = Load(name, 0, 0)) {
        size = {surface->w, surface->h};
        SDL_FreeSurface(surface);
    }
    natural_[name] = size;
    return size;
}

SDL_Texture* SpriteCache::Get(SDL_Renderer* renderer, const std::string& name, int w, int h) {
    if (w <= 0 || h <= 0 || name.empty()) return nullptr;
    auto key = std::make_tuple(name, w, h);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = Load(name, w, h)) {
        // A PNG comes at its own size; SDL scales it when drawn.
        bool opaque = AllOpaque(surface);
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            if (opaque) opaque_[texture] = true;
        }
    }
    textures_[key] = texture;
    return texture;
}

}  // namespace render
