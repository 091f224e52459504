#pragma once
// Lays out a text for drawing: each character gets a face that has it (its script's face, else a
// fallback from fontconfig), characters of one face and direction are shaped together by HarfBuzz
// through SDL_ttf, lines break at spaces (inside a word only when the word alone is too wide) and at
// line feeds, and runs of Arabic are set right to left, a right-to-left text's lines from the right.
//
// Each word is measured once and each line shaped once, so the cost grows with the length of the text,
// not with its square as when every line is found by shaping the whole rest of the text.
#include <SDL.h>

#include <string_view>

#include "engine/widgets.h"
#include "render/fonts.h"

namespace render {

struct TextStyle {
    engine::FontRole role = engine::FontRole::Regular;
    int pixels = 16;
    // Lines break before this width in pixels; 0 breaks only at line feeds.
    int wrapWidth = 0;
    engine::HAlign align = engine::HAlign::Center;
};

// The width of the widest line and the height of all lines, in pixels; {0, 0} for an empty text.
SDL_Point MeasureText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style);
// The text in white on a transparent ARGB8888 surface of MeasureText's size, lines aligned within it;
// null for an empty text or when no font opens. The caller frees it.
SDL_Surface* RenderText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style);

}  // namespace render
