#include "render/fonts.h"

#include <fontconfig/fontconfig.h>

#include "platform/log.h"

namespace render {
namespace {
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (byte(i) & 0x3F);
    return cp;
}

const char* FamilyOf(Script script) {
    switch (script) {
        case Script::Arabic:
            return "Noto Sans Arabic";
        case Script::Devanagari:
            return "Noto Sans Devanagari";
        case Script::Latin:
            break;
    }
    return "Noto Sans";
}

std::string Match(const char* family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}
}  // namespace

Script DetectScript(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodepoint(utf8, i);
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
            (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return Script::Arabic;
        if (cp >= 0x0900 && cp <= 0x097F) return Script::Devanagari;
    }
    return Script::Latin;
}

namespace {
int gLibraries = 0;
}

FontLibrary::FontLibrary() {
    ++gLibraries;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) platform::LogError(std::string("fonts: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    // fontconfig keeps its configuration for the process; the last library hands it back.
    if (--gLibraries == 0) FcFini();
}

std::string FontLibrary::FileFor(Script script, engine::FontRole role) {
    auto key = std::make_pair(static_cast<int>(script), static_cast<int>(role));
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    std::string file = Match(FamilyOf(script), role == engine::FontRole::Bold);
    if (file.empty()) platform::LogError(std::string("fonts: no font found for ") + FamilyOf(script));
    files_[key] = file;
    return file;
}

TTF_Font* FontLibrary::Get(Script script, engine::FontRole role, int pixels) {
    pixels = std::max(pixels, 4);
    auto key = std::make_tuple(static_cast<int>(script), static_cast<int>(role), pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    std::string file = FileFor(script, role);
    if (!file.empty()) {
        font = TTF_OpenFont(file.c_str(), pixels);
        if (font == nullptr) {
            platform::LogError("fonts: cannot open " + file + ": " + TTF_GetError());
        } else if (script == Script::Arabic) {
            TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
            TTF_SetFontScriptName(font, "Arab");
        } else if (script == Script::Devanagari) {
            TTF_SetFontScriptName(font, "Deva");
        }
    }
    fonts_[key] = font;
    return font;
}

}  // namespace render
