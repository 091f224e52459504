// Rasterises the game's SVG icon into the PNG sizes of the icon theme: qlicon ICON.svg OUT_DIR SIZE...
// writes OUT_DIR/SIZExSIZE/apps/quizladder.png for each size.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Exits with 2 for a usage or size error and 1 when a file cannot be read or written. Sizes are
// checked as their turn comes, so those before a bad one are already on disk.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qlicon ICON.svg OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        // Text that is no number gives 0, which the range check below refuses.
        int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "qlicon: bad size %s\n", argv[i]);
            return 2;
        }
        SDL_RWops* file = SDL_RWFromFile(argv[1], "rb");
        // The SVG is opened afresh for each size and drawn at that size, not scaled from another
        // bitmap. The loader leaves the stream open, hence the close below.
        SDL_Surface* icon = file != nullptr ? IMG_LoadSizedSVG_RW(file, size, size) : nullptr;
        if (file != nullptr) SDL_RWclose(file);
        if (icon == nullptr) {
            std::fprintf(stderr, "qlicon: cannot read %s: %s\n", argv[1], IMG_GetError());
            return 1;
        }
        auto folder =
            std::filesystem::path(argv[2]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(folder);
        bool ok = IMG_SavePNG(icon, (folder / "quizladder.png").c_str()) == 0;
        SDL_FreeSurface(icon);
        if (!ok) {
            std::fprintf(stderr, "qlicon: cannot write %s: %s\n", folder.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}
