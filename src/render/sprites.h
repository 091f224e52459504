#pragma once
// Sprites are SVG files (or PNG) in the data folder's sprites/ directory, rasterised at exactly the pixel
// size they are drawn at, once per size. Textures that the last frames did not use are dropped, so the
// cache holds what is on screen, not everything that ever was.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace render {

// A part of a picture at the size it is drawn: columns x … x + w − 1 and rows y … y + h − 1 of it; a w
// or h of 0 is the whole width or height.
struct SpriteBand {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const SpriteBand&) const = default;
    friend bool operator<(const SpriteBand& a, const SpriteBand& b) {
        return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
    }
};

// The SVG text with its root element sized to show the picture stretched to w×h (as a drawn image fills
// its rectangle), or only the band of that. Nullopt when the text has no root <svg> element or no size
// of its own.
std::optional<std::string> SizedSvg(std::string_view svg, int w, int h, SpriteBand band = {});
// The natural size an SVG's root element declares (width and height, else its viewBox), from the text
// alone; 0×0 when it declares none.
SDL_Point SvgNaturalSize(std::string_view svg);

class SpriteCache {
  public:
    using Band = SpriteBand;
    explicit SpriteCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite rasterised at w×h pixels for `renderer`, or only the band of it (a background taller
    // than the window keeps only the rows that show, a sliced panel its ends and one column); null when
    // it does not exist or fails to load (logged once per name). Counts as a use in this frame. A PNG
    // comes whole, at its own size.
    SDL_Texture* Get(SDL_Renderer* renderer, const std::string& name, int w, int h, Band band = {});
    // Counts a use of the sprite at w×h in this frame without rasterising it.
    void Touch(const std::string& name, int w, int h, Band band = {});
    // Whether a texture from Get has no transparent pixel (it can then be copied without blending).
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }
    // Whether the sprite at w×h was found to have no transparent pixel when it was last rasterised, even
    // if its texture has been dropped since (false when it never was rasterised at that size).
    bool KnownOpaque(const std::string& name, int w, int h, Band band = {}) const {
        return knownOpaque_.count(std::make_tuple(name, w, h, Fitted(band, w, h))) != 0;
    }
    // The sprite's own size (from the file), or 0×0 when unknown.
    SDL_Point NaturalSize(const std::string& name);

    // The frame counter that uses are stamped with.
    void NextFrame() { ++frame_; }
    // Drops the textures not used in the last `frames` frames (0: every texture this frame did not use).
    // Returns the number of bytes of pixels freed.
    std::size_t DropUnused(std::uint64_t frames);
    // Drops every texture (the renderer changed or the window was resized).
    void Clear();
    std::size_t textureCount() const { return textures_.size(); }
    // Bytes of pixels the cached textures hold.
    std::size_t textureBytes() const;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
    };
    // The file at its own size (a PNG, or an SVG whose size cannot be set).
    SDL_Surface* Load(const std::string& name);
    SDL_Texture* RasteriseSvg(SDL_Renderer* renderer, const std::string& svg, int w, int h, Band band,
                              bool& opaque);
    void Missing(const std::string& name, const std::string& why);
    void Free(Entry& entry);
    std::filesystem::path folder_;
    using Key = std::tuple<std::string, int, int, Band>;
    // The band as kept: in each direction, the whole picture for a band that is all of it or does not
    // lie inside it.
    static Band Fitted(Band band, int w, int h) {
        bool across = band.x >= 0 && band.w > 0 && band.x + band.w <= w && band.w < w;
        bool down = band.y >= 0 && band.h > 0 && band.y + band.h <= h && band.h < h;
        return {across ? band.x : 0, down ? band.y : 0, across ? band.w : 0, down ? band.h : 0};
    }
    std::map<Key, Entry> textures_;
    std::map<std::string, SDL_Point> natural_;
    std::map<std::string, bool> missing_;
    std::unordered_set<SDL_Texture*> opaque_;
    std::set<Key> knownOpaque_;
    std::uint64_t frame_ = 0;
};

}  // namespace render
