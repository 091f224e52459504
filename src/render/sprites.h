#pragma once
// Sprites are SVG files (or PNG) in the data folder's sprites/ directory, rasterised once per pixel size.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace render {

class SpriteCache {
  public:
    explicit SpriteCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite rasterised at w×h pixels for `renderer`; null when it does not exist or fails to load
    // (logged once per name).
    SDL_Texture* Get(SDL_Renderer* renderer, const std::string& name, int w, int h);
    // Whether a texture from Get has no transparent pixel (it can then be copied without blending).
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }
    // The sprite's own size (from the file), or 0×0 when unknown.
    SDL_Point NaturalSize(const std::string& name);
    // Drops every texture (the renderer changed or the window was resized).
    void Clear();
    std::size_t textureCount() const { return textures_.size(); }

  private:
    SDL_Surface* Load(const std::string& name, int w, int h);
    std::filesystem::path folder_;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures_;
    std::map<std::string, SDL_Point> natural_;
    std::map<std::string, bool> missing_;
    std::map<SDL_Texture*, bool> opaque_;
};

}  // namespace render
