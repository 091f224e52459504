#pragma once
// Fonts found with fontconfig and opened with SDL_ttf, one per face and pixel size. The face follows the
// script of the text: Arabic text is set right to left in Noto Sans Arabic, Devanagari in Noto Sans
// Devanagari, everything else in Noto Sans.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/widgets.h"

namespace render {

enum class Script { Latin, Arabic, Devanagari };

// The script that decides the face: the first Arabic or Devanagari letter found, else Latin.
Script DetectScript(std::string_view utf8);

class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font for this script and role at `pixels`; null when no font file could be found or opened.
    TTF_Font* Get(Script script, engine::FontRole role, int pixels);
    // The file chosen for a face (empty when none).
    std::string FileFor(Script script, engine::FontRole role);

  private:
    std::map<std::pair<int, int>, std::string> files_;
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;
};

}  // namespace render
