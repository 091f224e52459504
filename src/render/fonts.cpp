/*
 * Chooses font files through fontconfig, opens them with SDL_ttf and caches both the choices and
 * the open fonts. Get reaches Open by way of FileFor, Fallback by way of FindFaceWith. Chosen
 * paths stay for the life of a FontLibrary, whereas open fonts may be closed by KeepRecent or Rest
 * and are reopened from those paths. A count of living libraries decides when the destructor, or a
 * character query made without any library, shuts fontconfig down.
 */
#include "render/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/log.h"

namespace render {
namespace {
// Decodes one character at `i`, which must be inside `s`, and moves `i` past it. The lead byte
// alone sets the length and continuation bytes are not checked, so this expects valid UTF-8. `i`
// advances by at least one, which lets callers loop until the end. E0 A4 95 gives U+0915.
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

// The caller owns the returned pattern and must destroy it.
FcPattern* Pattern(const char* family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    return pattern;
}

std::string Match(const char* family, bool bold) {
    FcPattern* pattern = Pattern(family, bold);
    // A preference, not a filter: fontconfig returns its closest font even when family or format
    // differ, so the result may be another family.
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    // Both substitutions have to precede the match; they apply the configuration's rules and fill
    // in the values the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        // `path` points into `match`, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// Goes by the first family name alone, so a Noto face installed by the system counts too.
bool IsShipped(FcPattern* font) {
    FcChar8* family = nullptr;
    return FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch &&
           std::string_view(reinterpret_cast<const char*>(family)).starts_with("Noto");
}

// Characters that draw nothing of their own, so no face needs a glyph for them.
bool DrawsNothing(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F);
}
}  // namespace

// Scanning goes on past Latin letters and digits, so "2 + " followed by Arabic text is still
// Arabic. Empty text gives Latin.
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

std::string FindFaceWith(char32_t cp, bool bold, bool shippedOnly) {
    FcPattern* pattern = Pattern("Noto Sans", bold);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Untrimmed on purpose: trimming drops faces that add no characters beyond earlier ones, which
    // could remove a Noto face listed after another font.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::string shipped, other;
    // Stops at the first Noto face. Another font is only remembered, since a Noto face further
    // down still takes precedence.
    for (int i = 0; sorted != nullptr && i < sorted->nfont && shipped.empty(); ++i) {
        FcPattern* font = sorted->fonts[i];
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        // Sorting ranks by closeness and does not guarantee the character, so each face's own set
        // is checked. A face that doesn't state whether it is scalable is accepted.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, cp) ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)) {
            continue;
        }
        if (IsShipped(font)) {
            shipped = reinterpret_cast<char*>(file);
        } else if (other.empty()) {
            other = reinterpret_cast<char*>(file);
        }
    }
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    // With `shippedOnly` the result stays empty even if another font had the character.
    return !shipped.empty() || shippedOnly ? shipped : other;
}

namespace {
// Living FontLibrary objects; fontconfig may be shut down at zero.
int gLibraries = 0;

// Every character of every scalable Noto face installed, asked of fontconfig once: pages of 256
// characters (by their first), each a bitmap.
using CharacterPages = std::map<char32_t, std::array<FcChar32, FC_CHARSET_MAP_SIZE>>;

CharacterPages ShippedCharacters() {
    FcCharSet* all = FcCharSetCreate();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcCharSet* has = nullptr;
        if (!IsShipped(fonts->fonts[i]) ||
            FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch)
            continue;
        // Merges in place; `has` still belongs to the font's pattern and must not be destroyed
        // here.
        FcCharSetMerge(all, has, nullptr);
    }
    CharacterPages pages;
    std::array<FcChar32, FC_CHARSET_MAP_SIZE> map{};
    FcChar32 next = 0;
    for (FcChar32 base = FcCharSetFirstPage(all, map.data(), &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(all, map.data(), &next)) {
        // The map is copied, as the next call overwrites the same buffer.
        pages.emplace(base, map);
    }
    FcCharSetDestroy(all);
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    // Without a font library open nothing else needs fontconfig's configuration now.
    if (gLibraries == 0) FcFini();
    return pages;
}
}  // namespace

bool ShippedFontsCanShow(char32_t cp) {
    if (DrawsNothing(cp)) return true;
    // Filled by the first call that gets this far, so fonts installed later in the process are not
    // seen.
    static const CharacterPages shipped = ShippedCharacters();
    auto page = shipped.find(cp & ~char32_t{0xFF});
    if (page == shipped.end()) return false;
    // Eight words of 32 bits make a page. U+0939 lies in page 0x0900 at 0x39 = 57: word 57 >> 5 =
    // 1, bit 57 & 31 = 25.
    return (page->second[(cp & 0xFF) >> 5] >> (cp & 31) & 1) != 0;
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

// An empty answer is remembered as well, so a missing font is searched for and logged once per
// script and role. Roles other than Bold get the regular weight.
std::string FontLibrary::FileFor(Script script, engine::FontRole role) {
    auto key = std::make_pair(static_cast<int>(script), static_cast<int>(role));
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    std::string file = Match(FamilyOf(script), role == engine::FontRole::Bold);
    if (file.empty()) platform::LogError(std::string("fonts: no font found for ") + FamilyOf(script));
    files_[key] = file;
    return file;
}

void FontLibrary::KeepRecent(std::size_t count) {
    if (fonts_.size() <= count) return;
    std::vector<std::pair<std::uint64_t, std::pair<std::string, int>>> byUse;
    byUse.reserve(fonts_.size());
    for (auto& [key, font] : fonts_) byUse.emplace_back(lastUse_[key], key);
    // Pairs sort by use number first, so the longest unused fonts lead. With five open and a
    // `count` of 2, indexes 0 to 2 are closed.
    std::sort(byUse.begin(), byUse.end());
    for (std::size_t i = 0; i + count < byUse.size(); ++i) {
        auto it = fonts_.find(byUse[i].second);
        if (it->second != nullptr) TTF_CloseFont(it->second);
        fonts_.erase(it);
        // Both maps lose the key together, so use numbers don't pile up for closed fonts.
        lastUse_.erase(byUse[i].second);
    }
}

void FontLibrary::Rest() {
    KeepRecent(0);
    // The remembered paths are the library's own strings and outlive this, so known faces reopen
    // without fontconfig.
    FcFini();  // fontconfig starts itself again when next asked
}

TTF_Font* FontLibrary::Open(const std::string& file, int pixels) {
    if (file.empty()) return nullptr;
    auto key = std::make_pair(file, pixels);
    // Stamped before the lookup, so reusing an open font also counts as a use.
    lastUse_[key] = ++uses_;
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (font == nullptr) platform::LogError("fonts: cannot open " + file + ": " + TTF_GetError());
    // A failed open is stored as null and not retried or logged again until KeepRecent drops the
    // entry; code that closes fonts must therefore check for null.
    fonts_[key] = font;
    return font;
}

TTF_Font* FontLibrary::Get(Script script, engine::FontRole role, int pixels) {
    // Sizes below 4 pixels, zero and negative included, are raised to 4.
    return Open(FileFor(script, role), std::max(pixels, 4));
}

TTF_Font* FontLibrary::Fallback(char32_t cp, engine::FontRole role, int pixels) {
    bool bold = role == engine::FontRole::Bold;
    auto key = std::make_pair(cp, bold);
    auto it = fallbackFiles_.find(key);
    if (it == fallbackFiles_.end()) {
        // Bold is part of the key because weight affects which face is nearest. An empty result is
        // stored too, sparing a repeat of the slow search, and Open turns it into null.
        it = fallbackFiles_.emplace(key, FindFaceWith(cp, bold, false)).first;
        if (it->second.empty()) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            platform::LogError(std::string("fonts: no installed font has ") + code);
        }
    }
    return Open(it->second, std::max(pixels, 4));
}

}  // namespace render
