// Sprites: their files (only regular files inside the sprite folder, as names come from screen data),
// their natural sizes, rasterisation at the exact drawn size and strip by strip, and the cache's lifetime.
#include "render/sprites.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry.h"
#include "support/profile_harness.h"

namespace render {
namespace {

// A sprite folder of its own, with the test's SVG files in it.
class SpriteFolder {
  public:
    SpriteFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quizladder-sprites-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~SpriteFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void Write(const std::string& name, const std::string& svg) const {
        std::ofstream(path_ / (name + ".svg")) << svg;
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A software renderer drawing into a w×h surface, to read back what a texture holds.
struct Target {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    Target(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface)) {}
    ~Target() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // Copies the texture 1:1 onto a cleared surface.
    void Show(SDL_Texture* texture) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl, texture, nullptr, nullptr);
        SDL_RenderPresent(sdl);
    }
    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

const char* kRedWithBlueRightEdge = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"
    viewBox="0 0 100 100"><rect width="100" height="100" fill="#FF0000"/>
    <rect x="90" width="10" height="100" fill="#0000FF"/></svg>)";

TEST(SpriteCache, LoadsOnlyRegularFilesInsideItsFolder) {
    support::TempDir dir;
    auto log = std::make_shared<support::CapturedLog>();
    platform::Services().log = log;
    const std::string square =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)";
    std::filesystem::create_directories(dir.path() / "sprites/sub");
    std::ofstream(dir.path() / "sprites/sub/square.svg") << square;
    std::ofstream(dir.path() / "secret.svg") << square;
    std::filesystem::create_symlink("/dev/zero", dir.path() / "sprites/zero.svg");

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        SpriteCache sprites(dir.path() / "sprites");
        EXPECT_NE(sprites.Get(sdl, "sub/square", 8, 8), nullptr);
        EXPECT_EQ(sprites.Get(sdl, "../secret", 8, 8), nullptr);
        EXPECT_EQ(sprites.Get(sdl, (dir.path() / "secret").string(), 8, 8), nullptr);
        EXPECT_EQ(sprites.Get(sdl, "zero", 8, 8), nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    auto errors = log->Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("'../secret': not a name inside the sprite folder"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[2].find("'zero': not a regular file"), std::string::npos) << errors[2];
    platform::ResetServices();
}

TEST(SvgSize, TheNaturalSizeIsReadFromTheRootElement) {
    struct Case {
        const char* svg;
        int w, h;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="250" viewBox="0 0 1080 250">)", 1080,
         250},
        {R"(<svg width="40px" height='30px'>)", 40, 30},
        {R"(<svg viewBox="0 0 300 100">)", 300, 100},
        {R"(<svg width="100%" height="100%" viewBox="0,0,64,32">)", 64, 32},
        {R"(<?xml version="1.0"?><!-- <svgfont> --><svg
              width="12" height="34">)",
         12, 34},
        {R"(<svg xmlns="http://www.w3.org/2000/svg">)", 0, 0},
        {"not a picture", 0, 0},
    };
    for (const auto& c : cases) {
        SDL_Point size = SvgNaturalSize(c.svg);
        EXPECT_EQ(size.x, c.w) << c.svg;
        EXPECT_EQ(size.y, c.h) << c.svg;
    }
}

TEST(SpriteCache, APictureIsRasterisedAtExactlyTheSizeItIsDrawnEvenInAnotherShape) {
    SpriteFolder folder;
    folder.Write("stripe", kRedWithBlueRightEdge);
    SpriteCache cache(folder.path());
    Target target(200, 50);
    SDL_Texture* texture = cache.Get(target.sdl, "stripe", 200, 50);
    ASSERT_NE(texture, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 200);  // not the 50×50 that keeping the square shape would give, stretched when drawn
    EXPECT_EQ(h, 50);
    target.Show(texture);
    EXPECT_EQ(target.At(100, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target.At(185, 25) & 0xFFFFFF, 0x0000FFu);  // the last tenth, stretched with the rest
    EXPECT_EQ(target.At(175, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(cache.IsOpaque(texture));
}

TEST(SpriteCache, APictureMadeStripByStripEqualsOneMadeWhole) {
    const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="280"
        viewBox="0 0 120 280"><defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
        <stop offset="0" stop-color="#0B1030"/><stop offset="1" stop-color="#F5C542"/></linearGradient>
        <radialGradient id="r" cx="60" cy="140" r="80" gradientUnits="userSpaceOnUse">
        <stop offset="0" stop-color="#FFFFFF" stop-opacity="0.6"/><stop offset="1" stop-color="#000000"
        stop-opacity="0"/></radialGradient></defs>
        <rect width="120" height="280" fill="url(#g)"/><rect width="120" height="280" fill="url(#r)"/>
        <rect x="12.5" y="30.3" width="80" height="170.2" rx="9" fill="#2ECC71" fill-opacity="0.7"/>
        <circle cx="60" cy="100" r="37.3" fill="none" stroke="#E74C3C" stroke-width="6"/></svg>)svg";
    SpriteFolder folder;
    folder.Write("busy", svg);
    SpriteCache cache(folder.path());
    // Several strips. The rasteriser steps along an edge from where it starts, so an edge taken up at a
    // strip's top may land a hair apart from one followed from the top of the picture: a few levels of
    // difference at anti-aliased edges are the rasteriser's, a seam or a jump between strips is not.
    const int w = 300, h = 700;
    Target target(w, h);
    SDL_Texture* texture = cache.Get(target.sdl, "busy", w, h);
    ASSERT_NE(texture, nullptr);
    target.Show(texture);

    auto whole = SizedSvg(svg, w, h);
    ASSERT_TRUE(whole);
    SDL_RWops* rw = SDL_RWFromConstMem(whole->data(), static_cast<int>(whole->size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(expected->w, w);
    ASSERT_EQ(expected->h, h);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint32 a = target.At(x, y),
                   b = static_cast<const Uint32*>(expected->pixels)[y * expected->pitch / 4 + x];
            for (int shift = 0; shift < 32; shift += 8) {
                int da = static_cast<int>((a >> shift) & 0xFF), db = static_cast<int>((b >> shift) & 0xFF);
                if (std::abs(da - db) > 8) {
                    ++differing;
                    break;
                }
            }
        }
    }
    SDL_FreeSurface(expected);
    EXPECT_EQ(differing, 0);
}

TEST(SpriteCache, KeepsOnlyThePicturesTheLastFramesUsed) {
    SpriteFolder folder;
    folder.Write("a", kRedWithBlueRightEdge);
    folder.Write("b", kRedWithBlueRightEdge);
    SpriteCache cache(folder.path());
    Target target(64, 64);
    cache.Get(target.sdl, "a", 64, 64);
    cache.Get(target.sdl, "b", 64, 64);
    cache.Get(target.sdl, "a", 32, 32);
    EXPECT_EQ(cache.textureCount(), 3u);
    cache.NextFrame();
    cache.Touch("a", 64, 64);  // on screen, though nothing asked for its pixels
    cache.NextFrame();
    cache.Get(target.sdl, "b", 64, 64);
    EXPECT_EQ(cache.DropUnused(1), 32u * 32 * 4);  // a at 32×32, unused for two frames
    EXPECT_EQ(cache.textureCount(), 2u);
    cache.DropUnused(0);  // only what this frame used
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_NE(cache.Get(target.sdl, "a", 64, 64), nullptr);
    EXPECT_EQ(cache.textureCount(), 2u);
}

}  // namespace
}  // namespace render
