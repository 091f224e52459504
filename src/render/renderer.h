#pragma once
// Draws the node tree on an SDL renderer: images (sprites tinted by their colour, with horizontal or
// radial fill), texts (shaped with HarfBuzz through SDL_ttf, cached as textures until they change),
// group opacity and clipping. The logical 1080×1920 screen is letterboxed into the output.
#include <SDL.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/walk.h"
#include "render/fonts.h"
#include "render/sprites.h"

namespace render {

class Renderer {
  public:
    Renderer(SDL_Renderer* sdl, std::filesystem::path spriteFolder);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Redraws what changed since the last call (everything on the first call, after a resize, or with
    // `everything`) and returns the output rectangle redrawn, empty when nothing was. Does not present.
    SDL_Rect Draw(engine::Node& root, bool everything = false);
    // Logical → output pixels, from the output's current size.
    float scale() const { return scale_; }
    SDL_FPoint offset() const { return offset_; }
    // Output pixels → logical coordinates (for pointer events given in output pixels).
    engine::Vec2 ToLogical(float x, float y) const;
    FontLibrary& fonts() { return fonts_; }
    SpriteCache& sprites() { return sprites_; }
    // The next Draw keeps only the pictures, texts and fonts that its frame shows (after a screen
    // change: what the screen that is gone used is freed before the new one is rasterised).
    void DropUnusedOnNextDraw() { dropPending_ = true; }
    // Frees every cached picture and text that the last drawn frame did not show, and every font.
    void DropUnused();
    // Draws after which a picture or text that was not on screen is freed (about a second while
    // something moves; a screen at rest keeps exactly what it shows, see DropUnused).
    static constexpr std::uint64_t kKeepFrames = 60;
    // Fonts kept open: enough for the texts that change together (a question typed out, its countdown,
    // its answers) without reopening one for every word.
    static constexpr std::size_t kKeepFonts = 2;
    // Makes Text::Measure use these fonts.
    void InstallTextMeasurer();

  private:
    struct TextEntry {
        std::weak_ptr<const void> alive;
        std::uint64_t version = 0;
        int width = 0;
        float scale = 0;
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        std::uint64_t lastFrame = 0;
    };
    // One node to draw, placed: its own rectangle and, for a text, where the text lands.
    struct Item {
        engine::Node* node;
        engine::Placement placement;
        SDL_Rect rect;
        SDL_Rect textRect;
    };
    // A picture's pixel size and where it lands: all of it, or the band of rows that shows when it is
    // taller than the window (a background made for taller screens).
    struct Raster {
        SDL_Rect dst;
        int w;
        int h;
        SpriteCache::Band band{};
    };
    bool UpdateLayout();
    // The image's colour as drawn: its own, tinted as its button is, at the placement's opacity.
    static SDL_Color ImageColor(engine::Node& node, const engine::Image& image, float alpha);
    // Whether the item's picture hides everything drawn before it in the whole window.
    bool IsCover(const Item& item);
    // The index in items_ of the last item that hides the whole window (items_.size() when none does).
    std::size_t TopCover();
    Raster RasterFor(const engine::Image& image, const Item& item);
    // A sliced image's three pieces (left end, the stretched middle column, right end): each its band of
    // the picture at the raster's size and where it lands. None when the image is not sliced, is filled
    // or is too narrow for its ends.
    struct Piece {
        SpriteBand band;
        SDL_Rect dst;
    };
    std::optional<std::array<Piece, 3>> Slices(const engine::Image& image, const Raster& raster);
    // Frees the text textures not drawn in the last `frames` draws; returns the bytes freed.
    std::size_t DropTexts(std::uint64_t frames);
    SDL_Rect ToPixels(const engine::Rect& r) const;
    SDL_Rect Collect(engine::Node& node, const engine::Placement& parent, bool isRoot);
    void DrawImage(engine::Node& node, engine::Image& image, const Item& item);
    void DrawText(engine::Text& text, const Item& item);
    SDL_Rect TextRect(engine::Text& text, const engine::Placement& p, const SDL_Rect& box);
    void DrawRadial(SDL_Texture* texture, const SDL_Rect& dst, float amount, SDL_Color color);
    TextEntry& TextTexture(engine::Text& text, int widthPx);
    SDL_Surface* RenderTextSurface(const engine::Text& text, float pixelsPerUnit, int widthPx, int heightPx);

    SDL_Renderer* sdl_;
    SpriteCache sprites_;
    FontLibrary fonts_;
    std::unordered_map<const engine::Text*, TextEntry> texts_;
    // Where each node's subtree was drawn last time (output pixels), to repaint what it leaves.
    std::unordered_map<const engine::Node*, SDL_Rect> bounds_;
    std::unordered_map<const engine::Node*, SDL_Rect> nextBounds_;
    std::vector<Item> items_;
    bool drawnOnce_ = false;
    bool dropPending_ = false;
    // The node whose picture hid the whole window in the last draw, if any.
    const engine::Node* cover_ = nullptr;
    float scale_ = 0.5f;
    SDL_FPoint offset_{0, 0};
    int outputW_ = 0;
    int outputH_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace render
