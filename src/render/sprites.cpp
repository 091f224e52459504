/*
 * Turns sprite files into textures for an SDL renderer and keeps them by name, pixel size and
 * band. An SVG is not scaled after the fact: its root tag is rewritten as text so that the parser
 * draws the wanted part at the wanted size, one strip of rows at a time. A PNG is decoded whole.
 * Uses are stamped with the frame counter, and DropUnused frees by the age of that stamp. What is
 * known about a name or size (its natural size, that it failed, that it was opaque) outlives the
 * textures, so dropping them loses only pixels.
 */
#include "render/sprites.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/desktop/file_io.h"
#include "platform/desktop/file_resources.h"
#include "platform/log.h"

namespace render {
namespace {

// The root element's start tag: where its attributes are and what they say.
struct RootTag {
    std::size_t nameEnd = 0;                                      // just after "<svg"
    // SizedSvg copies the text from here on unchanged, so a self-closing root stays self-closing.
    std::size_t close = 0;                                        // at the tag's "/>" or ">"
    std::vector<std::pair<std::string, std::string>> attributes;  // value with its quotes
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Scans the tag by hand, attribute by attribute, and gives up with nullopt on anything malformed:
// an attribute without a value, a value without quotes, or a tag that never closes. Quoted values
// are skipped as a whole, so a '>' inside one does not end the tag.
std::optional<RootTag> FindRoot(std::string_view svg) {
    std::size_t at = 0;
    for (;;) {
        at = svg.find("<svg", at);
        if (at == std::string_view::npos) return std::nullopt;
        std::size_t after = at + 4;
        // The character after the name must end it, or a longer element name that merely begins
        // with "<svg" would be taken for the root.
        if (after < svg.size() && (IsSpace(svg[after]) || svg[after] == '>' || svg[after] == '/')) break;
        at = after;
    }
    RootTag tag;
    tag.nameEnd = at + 4;
    std::size_t i = tag.nameEnd;
    while (i < svg.size()) {
        while (i < svg.size() && IsSpace(svg[i])) ++i;
        if (i >= svg.size()) return std::nullopt;
        if (svg[i] == '>' || svg[i] == '/') {
            tag.close = i;
            return tag;
        }
        std::size_t nameStart = i;
        while (i < svg.size() && svg[i] != '=' && !IsSpace(svg[i]) && svg[i] != '>') ++i;
        std::string name(svg.substr(nameStart, i - nameStart));
        while (i < svg.size() && IsSpace(svg[i])) ++i;
        if (i >= svg.size() || svg[i] != '=') return std::nullopt;
        ++i;
        while (i < svg.size() && IsSpace(svg[i])) ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
        std::size_t end = svg.find(svg[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        // The quotes stay on the value, so SizedSvg can write it back as it was; Pixels and
        // ViewBox strip them.
        tag.attributes.emplace_back(std::move(name), std::string(svg.substr(i, end + 1 - i)));
        i = end + 1;
    }
    return std::nullopt;
}

const std::string* Attribute(const RootTag& tag, std::string_view name) {
    for (const auto& [key, value] : tag.attributes) {
        if (key == name) return &value;
    }
    return nullptr;
}

// A length in pixels ("540", "540px"); nothing for relative units or percentages.
std::optional<double> Pixels(const std::string* quoted) {
    if (quoted == nullptr || quoted->size() < 2) return std::nullopt;
    std::string text = quoted->substr(1, quoted->size() - 2);
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    std::string_view unit(end);
    while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
    // "540px" leaves the unit "px" and passes; "100%" leaves "%" and is refused. Writing !(value >
    // 0) rather than value <= 0 refuses NaN as well.
    if (end == text.c_str() || !(unit.empty() || unit == "px") || !(value > 0)) return std::nullopt;
    return value;
}

// The viewBox: x, y, width, height.
std::optional<std::array<double, 4>> ViewBox(const std::string* quoted) {
    if (quoted == nullptr || quoted->size() < 2) return std::nullopt;
    std::string text = quoted->substr(1, quoted->size() - 2);
    // The four numbers may be separated by commas or spaces; the stream below skips only spaces.
    for (char& c : text) {
        if (c == ',') c = ' ';
    }
    std::istringstream in(text);
    std::array<double, 4> box{};
    if (!(in >> box[0] >> box[1] >> box[2] >> box[3]) || !(box[2] > 0) || !(box[3] > 0)) return std::nullopt;
    return box;
}

// A sprite's file, SVG or else PNG. A name from screen data must not reach a file outside the sprite
// folder, nor a device or a huge file.
struct SpriteFile {
    std::optional<std::string> text;
    bool svg = false;
    std::string why;
};

SpriteFile ReadSprite(const std::filesystem::path& folder, const std::string& name) {
    if (!platform::desktop::IsNameInsideFolder(name))
        return {std::nullopt, false, "not a name inside the sprite folder"};
    const auto cap = platform::desktop::FileResources::CapFor("sprites/");
    auto file = platform::desktop::ReadRegularFile(folder / (name + ".svg"), cap);
    // Only a missing SVG lets the PNG stand in. One that exists but cannot be read keeps its own
    // fault, so the log names the real reason.
    bool svg = file.fault != platform::desktop::ReadFault::Missing;
    if (!svg) file = platform::desktop::ReadRegularFile(folder / (name + ".png"), cap);
    return {std::move(file.text), svg, file.why};
}

// Stops at the first pixel whose alpha is not full. A failed lock answers false, which costs only
// the shortcut of copying without blending.
bool AllOpaque(SDL_Surface* surface) {
    if (surface->format->Amask == 0) return true;
    if (SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        auto* row =
            static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            // Copies no more bytes than the pixel has, so the last pixel of a row in a narrower
            // format does not read beyond it.
            SDL_memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
                       static_cast<std::size_t>(std::min<int>(4, surface->format->BytesPerPixel)));
            if ((pixel & surface->format->Amask) != surface->format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// Reckons four bytes a pixel whatever the texture's format. A failed entry, with its null texture,
// counts as 0.
std::size_t TextureBytes(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (texture == nullptr || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return 0;
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}
}  // namespace

std::optional<std::string> SizedSvg(std::string_view svg, int w, int h, SpriteBand band) {
    auto tag = FindRoot(svg);
    if (!tag || w <= 0 || h <= 0) return std::nullopt;
    if (band.h <= 0) band.y = 0, band.h = h;
    if (band.w <= 0) band.x = 0, band.w = w;
    // The picture's own coordinates: its viewBox, else its size.
    std::optional<std::array<double, 4>> view = ViewBox(Attribute(*tag, "viewBox"));
    // A viewBox that is there but unreadable is a failure; falling back on width and height would
    // show the wrong part of the picture.
    if (!view && Attribute(*tag, "viewBox") != nullptr) return std::nullopt;
    if (!view) {
        auto ownW = Pixels(Attribute(*tag, "width")), ownH = Pixels(Attribute(*tag, "height"));
        if (!ownW || !ownH) return std::nullopt;
        view = std::array<double, 4>{0, 0, *ownW, *ownH};
    }
    auto [boxX, boxY, boxW, boxH] = *view;
    std::string out(svg.substr(0, tag->nameEnd));
    for (const auto& [name, value] : tag->attributes) {
        // These four are written anew below, and an attribute given twice would make the XML
        // malformed.
        if (name == "width" || name == "height" || name == "preserveAspectRatio" || name == "viewBox")
            continue;
        out += ' ' + name + '=' + value;
    }
    // The band of the picture stretched to w×h: the same scale, a window moved across and down.
    std::ostringstream box;
    // The default of six digits would round the edges of neighbouring strips apart in large
    // coordinates.
    box.precision(10);
    // With a viewBox of 0 0 100 200 drawn at 50×100, the band of 10 rows from row 20 becomes
    // viewBox 0 40 100 20 at 50×10. The products are taken in double before the division, so no
    // fraction is lost.
    box << " viewBox=\"" << boxX + boxW * band.x / w << ' ' << boxY + boxH * band.y / h << ' '
        << boxW * band.w / w << ' ' << boxH * band.h / h << "\" width=\"" << band.w << "\" height=\""
        << band.h << "\" preserveAspectRatio=\"none\"";
    out += box.str();
    out += svg.substr(tag->close);
    return out;
}

SDL_Point SvgNaturalSize(std::string_view svg) {
    auto tag = FindRoot(svg);
    if (!tag) return {0, 0};
    auto w = Pixels(Attribute(*tag, "width")), h = Pixels(Attribute(*tag, "height"));
    auto box = ViewBox(Attribute(*tag, "viewBox"));
    // Each side falls back by itself: a width of 540 with no height and a viewBox of 0 0 270 100
    // gives 540×100.
    if (!w && box) w = (*box)[2];
    if (!h && box) h = (*box)[3];
    if (!w || !h) return {0, 0};
    return {static_cast<int>(std::lround(*w)), static_cast<int>(std::lround(*h))};
}

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Free(Entry& entry) {
    if (entry.texture == nullptr) return;
    // Forgotten before the texture is destroyed: a later texture may get the same address and
    // would pass for opaque.
    opaque_.erase(entry.texture);
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
}

// Leaves missing_, natural_ and knownOpaque_ alone, so a name that failed is not tried again after
// a clear.
void SpriteCache::Clear() {
    for (auto& [key, entry] : textures_) Free(entry);
    textures_.clear();
    opaque_.clear();
}

std::size_t SpriteCache::DropUnused(std::uint64_t frames) {
    std::size_t freed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // lastUse is never ahead of frame_, so the unsigned difference cannot wrap. At frame 100
        // with frames = 60, an entry last used at 40 stays and one from 39 goes.
        if (frame_ - it->second.lastUse > frames) {
            freed += TextureBytes(it->second.texture);
            Free(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    return freed;
}

std::size_t SpriteCache::textureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, entry] : textures_) bytes += TextureBytes(entry.texture);
    return bytes;
}

// Decodes the file at its own size; the caller frees the surface. A failure of any kind ends in
// Missing, with the reader's reason or the decoder's.
SDL_Surface* SpriteCache::Load(const std::string& name) {
    SDL_Surface* surface = nullptr;
    SpriteFile file = ReadSprite(folder_, name);
    std::string why = file.why;
    if (file.text) {
        // The stream reads file.text in place without copying it, so the text must outlive the
        // decoding.
        if (SDL_RWops* rw = SDL_RWFromConstMem(file.text->data(), static_cast<int>(file.text->size()))) {
            surface = file.svg ? IMG_LoadSizedSVG_RW(rw, 0, 0) : IMG_Load_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (surface == nullptr) why = IMG_GetError();
    }
    if (surface == nullptr) Missing(name, why);
    return surface;
}

void SpriteCache::Missing(const std::string& name, const std::string& why) {
    platform::LogError("sprites: cannot load '" + name + "': " + why);
    // Marks the name, not the size: from now on Get reads no file for it at any size.
    missing_[name] = true;
}

SDL_Point SpriteCache::NaturalSize(const std::string& name) {
    if (auto it = natural_.find(name); it != natural_.end()) return it->second;
    SDL_Point size{0, 0};
    if (missing_.count(name) == 0) {
        SpriteFile file = ReadSprite(folder_, name);
        if (file.text && file.svg) size = SvgNaturalSize(*file.text);
    }
    // Reached by a PNG, an SVG that declares no usable size, or a file that could not be read.
    // Load decodes the first two to measure them and records the failure of the last.
    if ((size.x <= 0 || size.y <= 0) && missing_.count(name) == 0) {
        if (SDL_Surface* surface = Load(name)) {
            size = {surface->w, surface->h};
            SDL_FreeSurface(surface);
        }
    }
    // An unknown size is remembered too, as 0×0, so the file is not read again on each call.
    natural_[name] = size;
    return size;
}

void SpriteCache::Touch(const std::string& name, int w, int h, Band band) {
    // The band is fitted as Get fits it, or the key would not match. A sprite not in the cache is
    // left alone.
    if (auto it = textures_.find(std::make_tuple(name, w, h, Fitted(band, w, h))); it != textures_.end())
        it->second.lastUse = frame_;
}

SDL_Texture* SpriteCache::RasteriseSvg(SDL_Renderer* renderer, const std::string& svg, int w, int h,
                                       Band band, bool& opaque) {
    // Strip by strip straight into the texture: a picture never exists twice at full size, and the
    // bytes are turned into the layout the screen is blended from fastest.
    if (band.h <= 0) band.y = 0, band.h = h;
    if (band.w <= 0) band.x = 0, band.w = w;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, band.w, band.h);
    if (texture == nullptr) return nullptr;
    constexpr int kStripBytes = 256 * 1024;
    // A band 1080 pixels wide takes 4320 bytes a row, so a strip has 262144 / 4320 = 60 rows. The
    // lower bound keeps the loop moving when a single row is larger than the strip.
    int strip = std::clamp(kStripBytes / (band.w * 4), 1, band.h);
    opaque = true;
    for (int y = band.y; y < band.y + band.h; y += strip) {
        int rows = std::min(strip, band.y + band.h - y);
        std::optional<std::string> sized = SizedSvg(svg, w, h, {band.x, y, band.w, rows});
        SDL_Surface* surface = nullptr;
        if (sized) {
            if (SDL_RWops* rw = SDL_RWFromConstMem(sized->data(), static_cast<int>(sized->size()))) {
                surface = IMG_LoadSizedSVG_RW(rw, band.w, rows);
                SDL_RWclose(rw);
            }
        }
        // SDL_UpdateTexture reads band.w × rows pixels from the surface, so a smaller one would be
        // read past its end. A larger one is fine, since the pitch steps over the rest.
        if (surface != nullptr && (surface->w < band.w || surface->h < rows)) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
        if (surface != nullptr && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            surface = converted;
        }
        // One failed strip gives up the whole texture, so no half-drawn picture is cached.
        if (surface == nullptr) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        // Once a strip has shown a transparent pixel, the later ones are not scanned.
        opaque = opaque && AllOpaque(surface);
        // Rows count from the band's top: with band.y = 300 and strips of 60, the second strip
        // starts at picture row 360 and lands on texture row 60.
        SDL_Rect rect{0, y - band.y, band.w, rows};
        SDL_UpdateTexture(texture, &rect, surface->pixels, surface->pitch);
        SDL_FreeSurface(surface);
    }
    return texture;
}

// The texture stays the cache's own and is valid until DropUnused or Clear frees it. The renderer
// is not part of the key, so the cache must be cleared before another one is used.
SDL_Texture* SpriteCache::Get(SDL_Renderer* renderer, const std::string& name, int w, int h, Band band) {
    if (w <= 0 || h <= 0 || name.empty()) return nullptr;
    // A band that covers the whole picture becomes the empty band, so both ways of asking share
    // one texture: {0, 0, 100, 50} at 100×50 is kept as {0, 0, 0, 0}.
    band = Fitted(band, w, h);
    auto key = std::make_tuple(name, w, h, band);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    Entry entry{nullptr, frame_};
    bool opaque = false;
    SpriteFile file;
    if (missing_.count(name) == 0) file = ReadSprite(folder_, name);
    if (missing_.count(name) != 0) {
        // logged once
    } else if (file.text && file.svg) {
        entry.texture = RasteriseSvg(renderer, *file.text, w, h, band, opaque);
        if (entry.texture == nullptr) Missing(name, IMG_GetError());
    } else if (!file.text) {
        Missing(name, file.why);
    } else if (SDL_Surface* surface = Load(name)) {
        // A PNG comes at its own size; SDL scales it when drawn.
        opaque = AllOpaque(surface);
        entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
    }
    if (entry.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        if (opaque) {
            opaque_.insert(entry.texture);
            // Kept by key rather than by texture, so KnownOpaque can still answer after the
            // texture is dropped.
            knownOpaque_.insert(key);
        } else {
            knownOpaque_.erase(key);
        }
    }
    // A failure is stored as well, with a null texture, and the next call with this key returns it
    // straight from the map.
    textures_[key] = entry;
    return entry.texture;
}

}  // namespace render
