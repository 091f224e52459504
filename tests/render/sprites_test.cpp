// Sprite names come from screen data: they load only regular files inside the sprite folder.
#include "render/sprites.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/registry.h"
#include "support/profile_harness.h"

namespace render {
namespace {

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

}  // namespace
}  // namespace render
