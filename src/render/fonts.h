#pragma once
// Fonts found with fontconfig and opened with SDL_ttf, one per file and pixel size. The face follows the
// script of the text: Arabic text is set in Noto Sans Arabic, Devanagari in Noto Sans Devanagari,
// everything else in Noto Sans. A character the chosen face lacks is drawn from another face that has it
// (text_layout.h), found through fontconfig: the game's own Noto faces first, then any installed one.
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/widgets.h"

namespace render {

enum class Script { Latin, Arabic, Devanagari };

// The script that decides the face: the first Arabic or Devanagari letter found, else Latin.
Script DetectScript(std::string_view utf8);

// The file of an installed scalable face that has `cp`, the nearest to Noto Sans at that weight; with
// `shippedOnly` only the Noto faces the game installs count. Empty when none has it. Asks fontconfig
// each time (a few milliseconds): callers keep what they found.
std::string FindFaceWith(char32_t cp, bool bold, bool shippedOnly);

// Whether a face the game installs (a Noto face) can draw `cp`. Controls and format characters that draw
// nothing count as drawable. The faces' characters are read once per process.
bool ShippedFontsCanShow(char32_t cp);

class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font for this script and role at `pixels`; null when no font file could be found or opened.
    TTF_Font* Get(Script script, engine::FontRole role, int pixels);
    // A font of this role at `pixels` whose face has `cp`, when the script's own face lacks it; null when
    // no installed face has it (logged once per character).
    TTF_Font* Fallback(char32_t cp, engine::FontRole role, int pixels);
    // The file chosen for a face (empty when none).
    std::string FileFor(Script script, engine::FontRole role);
    // Closes all but the `count` fonts asked for most recently (each open size holds its own tables and
    // glyph cache, some 200 KB); a closed font is opened again when asked for. Fonts returned by Get and
    // Fallback stay valid until this is called.
    void KeepRecent(std::size_t count);
    // A screen at rest needs no font: all are closed and fontconfig lets go of its configuration and the
    // font caches it maps (about a megabyte). The next text that needs a font opens it again, and a face
    // or stand-in not looked up yet starts fontconfig again (a few milliseconds).
    void Rest();
    std::size_t openCount() const { return fonts_.size(); }

  private:
    TTF_Font* Open(const std::string& file, int pixels);

    std::map<std::pair<int, int>, std::string> files_;
    // (code point, bold) → the file that stands in for it; empty when none.
    std::map<std::pair<char32_t, bool>, std::string> fallbackFiles_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, std::uint64_t> lastUse_;
    std::uint64_t uses_ = 0;
};

}  // namespace render
