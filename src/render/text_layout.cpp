#include "render/text_layout.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace render {
namespace {

// Code points of `utf8`; a byte that does not start a valid sequence reads as U+FFFD.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char lead = byte(i);
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        bool valid = length > 0 && i + length <= s.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid) {
            valid = !(length == 3 && cp < 0x800) && !(length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
                    !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        out.push_back(valid ? cp : 0xFFFD);
        i += valid ? length : 1;
    }
    return out;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// What decides a character's face and direction: letters of a script are strong; spaces and
// punctuation take their neighbours'; combining marks stay with the character before them.
enum class Kind { Arabic, ArabicDigit, Devanagari, Strong, Neutral, Mark };

Kind KindOf(char32_t cp) {
    if ((cp >= 0x0660 && cp <= 0x0669) || (cp >= 0x06F0 && cp <= 0x06F9)) return Kind::ArabicDigit;
    if ((cp >= 0x064B && cp <= 0x065F) || cp == 0x0670) return Kind::Mark;
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
        (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFE))
        return Kind::Arabic;
    if ((cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF) || (cp >= 0x1CD0 && cp <= 0x1CFF))
        return Kind::Devanagari;
    if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
        (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFE20 && cp <= 0xFE2F))
        return Kind::Mark;
    if (cp < 0x80) {
        bool alnum = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        return alnum ? Kind::Strong : Kind::Neutral;
    }
    if ((cp >= 0xA0 && cp <= 0xBF && cp != 0xAA && cp != 0xB5 && cp != 0xBA) || cp == 0xD7 || cp == 0xF7 ||
        (cp >= 0x2000 && cp <= 0x206F) || cp == 0xFEFF)
        return Kind::Neutral;
    return Kind::Strong;
}

bool DrawsNothing(char32_t cp) {
    return cp < 0x20 || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF;
}

bool Has(TTF_Font* font, char32_t cp) {
    return font != nullptr && (DrawsNothing(cp) || TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0);
}

// One character as it will be shaped: its face, script and embedding level (even levels run left to
// right, odd ones right to left).
struct Glyph {
    char32_t cp;
    TTF_Font* font;
    int level;
    const char* script;
    bool rtl() const { return (level & 1) != 0; }
    bool SameRun(const Glyph& other) const {
        return font == other.font && level == other.level && script == other.script;
    }
};

constexpr const char* kArab = "Arab";
constexpr const char* kDeva = "Deva";
constexpr const char* kCommon = "Zyyy";

// The script of a letter of the other alphabets the game's languages use; null for digits, symbols
// and anything else.
const char* LetterScript(char32_t cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
        (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x1E00 && cp <= 0x1EFF) ||
        (cp >= 0x2C60 && cp <= 0x2C7F) || (cp >= 0xA720 && cp <= 0xA7FF))
        return "Latn";
    if ((cp >= 0x0400 && cp <= 0x052F) || (cp >= 0x2DE0 && cp <= 0x2DFF) || (cp >= 0xA640 && cp <= 0xA69F))
        return "Cyrl";
    if ((cp >= 0x0370 && cp <= 0x03FF) || (cp >= 0x1F00 && cp <= 0x1FFF)) return "Grek";
    return nullptr;
}

class Layout {
  public:
    // `drawing`: each line's runs are drawn as they are measured, to be placed by Render.
    Layout(FontLibrary& fonts, std::string_view utf8, const TextStyle& style, bool drawing)
        : fonts_(fonts), style_(style), drawing_(drawing) {
        Script script = DetectScript(utf8);
        latin_ = fonts.Get(Script::Latin, style.role, style.pixels);
        primary_ = script == Script::Latin ? latin_ : fonts.Get(script, style.role, style.pixels);
        if (primary_ == nullptr) primary_ = latin_;
        if (script == Script::Arabic && primary_ != latin_) arabic_ = primary_;
        if (primary_ == nullptr) return;
        Assign(Decode(utf8));
        BreakLines();
        for (auto& line : lines_) MeasureLine(line);
    }
    ~Layout() {
        for (auto& line : lines_) {
            for (auto& segment : line.segments) {
                if (segment.piece != nullptr) SDL_FreeSurface(segment.piece);
            }
        }
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    bool empty() const { return primary_ == nullptr || glyphs_.empty(); }

    SDL_Point Size() const {
        if (empty()) return {0, 0};
        int width = 0;
        for (const auto& line : lines_) width = std::max(width, line.width);
        int lines = static_cast<int>(lines_.size());
        return {width, (lines - 1) * LineSkip() + LineHeight()};
    }

    SDL_Surface* Render() {
        SDL_Point size = Size();
        if (size.x <= 0 || size.y <= 0) return nullptr;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) return nullptr;
        // White under every pixel, so that blending glyphs in only ever changes the alpha.
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
        int skip = LineSkip(), ascent = LineAscent();
        for (std::size_t k = 0; k < lines_.size(); ++k) {
            const Line& line = lines_[k];
            int x = style_.align == engine::HAlign::Left    ? 0
                    : style_.align == engine::HAlign::Right ? size.x - line.width
                                                            : (size.x - line.width) / 2;
            for (std::size_t index : line.visualOrder) {
                Segment& segment = lines_[k].segments[index];
                TTF_Font* font = glyphs_[segment.begin].font;
                SDL_Surface* piece = std::exchange(segment.piece, nullptr);
                if (piece != nullptr) {
                    // Baselines meet; a piece taller than its face reaches above it (stacked marks).
                    int above = std::max(0, piece->h - TTF_FontHeight(font));
                    SDL_Rect at{x, static_cast<int>(k) * skip + ascent - TTF_FontAscent(font) - above, 0, 0};
                    SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(piece, nullptr, surface, &at);
                    SDL_FreeSurface(piece);
                }
                x += segment.width;
            }
        }
        return surface;
    }

  private:
    // A line's box. The Arabic face reserves more than half an em above and below its letters for marks
    // stacked three high, which game texts never have: its lines take 1.1 em above the baseline and
    // 0.5 below, so that Arabic fills a widget as tall as a Latin text does instead of shrinking to a
    // third less. Other faces keep their own metrics.
    bool TightArabic() const { return primary_ != latin_ && primary_ == arabic_; }
    int LineAscent() const {
        if (!TightArabic()) return TTF_FontAscent(primary_);
        return std::min(TTF_FontAscent(primary_), (style_.pixels * 11 + 5) / 10);
    }
    int LineHeight() const {
        if (!TightArabic()) return TTF_FontHeight(primary_);
        return LineAscent() + std::min(-TTF_FontDescent(primary_), (style_.pixels + 1) / 2);
    }
    int LineSkip() const { return TightArabic() ? LineHeight() : TTF_FontLineSkip(primary_); }

    struct Segment {
        std::size_t begin, end;
        int width = 0;
        SDL_Surface* piece = nullptr;  // drawn, when drawing
    };
    struct Line {
        std::size_t begin, end;
        std::vector<Segment> segments;
        std::vector<std::size_t> visualOrder;  // segments from left to right
        int width = 0;
    };

    TTF_Font* FaceOf(Kind kind) {
        auto face = [&](TTF_Font*& cached, Script script) {
            if (cached == nullptr) cached = fonts_.Get(script, style_.role, style_.pixels);
            return cached;
        };
        switch (kind) {
            case Kind::Arabic:
            case Kind::ArabicDigit:
                return face(arabic_, Script::Arabic);
            case Kind::Devanagari:
                return face(devanagari_, Script::Devanagari);
            default:
                return latin_;
        }
    }

    // `preferred` when it has the character, else a face that does, else `preferred` (a box, logged),
    // and never null.
    TTF_Font* Cover(TTF_Font* preferred, char32_t cp) {
        if (Has(preferred, cp)) return preferred;
        if (auto found = fallbacks_.find(cp); found != fallbacks_.end()) return found->second;
        TTF_Font* fallback = fonts_.Fallback(cp, style_.role, style_.pixels);
        TTF_Font* font = fallback != nullptr ? fallback : preferred != nullptr ? preferred : primary_;
        fallbacks_.emplace(cp, font);
        return font;
    }

    // Faces and levels, after the bidirectional algorithm cut down to what the game's languages need:
    // Arabic letters are right to left, other letters left to right, numbers left to right inside
    // either, and spaces and punctuation take the direction of the letters around them.
    void Assign(const std::vector<char32_t>& cps) {
        std::size_t n = cps.size();
        glyphs_.resize(n);
        std::vector<Kind> kinds(n);
        for (std::size_t i = 0; i < n; ++i) kinds[i] = KindOf(cps[i]);
        auto isDigit = [&](std::size_t i) { return cps[i] >= '0' && cps[i] <= '9'; };
        auto isLetter = [&](std::size_t i) {
            return kinds[i] == Kind::Arabic || kinds[i] == Kind::Devanagari ||
                   (kinds[i] == Kind::Strong && !isDigit(i));
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (isLetter(i)) {
                base_ = kinds[i] == Kind::Arabic ? 1 : 0;
                break;
            }
        }
        // Strong characters: their own face; letters their own direction; numbers run left to right at
        // the level above the letters around them, or with Latin letters when those come before.
        bool arabicBefore = base_ == 1;
        std::vector<bool> rightSide(n, false);  // counts as right-to-left for the neutrals around it
        for (std::size_t i = 0; i < n; ++i) {
            Kind kind = kinds[i];
            if (kind == Kind::Neutral || kind == Kind::Mark) continue;
            int level = 0;
            if (kind == Kind::Arabic) {
                level = 1;
                rightSide[i] = true;
                arabicBefore = true;
            } else if (kind == Kind::ArabicDigit || (isDigit(i) && arabicBefore)) {
                level = 2;
                rightSide[i] = true;
            } else {
                level = base_ == 1 ? 2 : 0;
                if (!isDigit(i)) arabicBefore = false;
            }
            TTF_Font* font = Cover(FaceOf(kind), cps[i]);
            const char* script = kind == Kind::Arabic || kind == Kind::ArabicDigit ? kArab
                                 : kind == Kind::Devanagari                        ? kDeva
                                                                                   : LetterScript(cps[i]);
            // Digits and symbols belong to no script: they join the word they are in.
            if (script == nullptr) {
                script = i > 0 && glyphs_[i - 1].font == font && glyphs_[i - 1].script != nullptr &&
                                 glyphs_[i - 1].level == level
                             ? glyphs_[i - 1].script
                             : kCommon;
            }
            glyphs_[i] = {cps[i], font, level, script};
        }
        // Spaces and punctuation, a stretch at a time: between two sides of one direction they take it,
        // between two directions the text's.
        for (std::size_t i = 0; i < n;) {
            if (kinds[i] != Kind::Neutral && kinds[i] != Kind::Mark) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < n && (kinds[end] == Kind::Neutral || kinds[end] == Kind::Mark)) ++end;
            bool rightBefore = i > 0 ? rightSide[i - 1] : base_ == 1;
            bool rightAfter = end < n ? rightSide[end] : base_ == 1;
            bool right = rightBefore == rightAfter ? rightBefore : base_ == 1;
            int level = right ? 1 : base_ == 1 ? 2 : 0;
            const Glyph* before = i > 0 ? &glyphs_[i - 1] : nullptr;
            const Glyph* after = end < n ? &glyphs_[end] : nullptr;
            const Glyph* side = before != nullptr && before->level == level ? before
                                : after != nullptr && after->level == level ? after
                                                                            : nullptr;
            for (std::size_t k = i; k < end; ++k) {
                char32_t cp = cps[k];
                if (kinds[k] == Kind::Mark && k > 0) {
                    // A mark is shaped with the character it sits on.
                    const Glyph& mark = glyphs_[k - 1];
                    glyphs_[k] = {cp, Cover(mark.font, cp), mark.level, mark.script};
                    rightSide[k] = rightSide[k - 1];
                    continue;
                }
                TTF_Font* font = side != nullptr && Has(side->font, cp) ? side->font
                                 : Has(primary_, cp)                    ? primary_
                                                                        : Cover(latin_, cp);
                const char* script = side != nullptr && font == side->font ? side->script : kCommon;
                glyphs_[k] = {cp, font, level, script};
            }
            i = end;
        }
    }

    void Prepare(const Glyph& glyph) {
        TTF_SetFontDirection(glyph.font, glyph.rtl() ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(glyph.font, glyph.script);
    }

    void Draw(Segment& segment) {
        const Glyph& first = glyphs_[segment.begin];
        if (first.cp == ' ' && segment.end - segment.begin == 1) {
            segment.width = SpaceWidth(first.font);  // nothing to see
            return;
        }
        Prepare(first);
        segment.piece = TTF_RenderUTF8_Blended(first.font, Text(segment.begin, segment.end).c_str(),
                                               SDL_Color{255, 255, 255, 255});
        segment.width = segment.piece != nullptr ? segment.piece->w : RunWidth(segment.begin, segment.end);
    }

    std::string Text(std::size_t begin, std::size_t end) const {
        std::string text;
        text.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) Encode(glyphs_[i].cp, text);
        return text;
    }

    // Width of one run of a face and direction.
    int RunWidth(std::size_t begin, std::size_t end) {
        if (begin >= end) return 0;
        if (glyphs_[begin].cp == ' ' && end - begin == 1) return SpaceWidth(glyphs_[begin].font);
        Prepare(glyphs_[begin]);
        int w = 0, h = 0;
        TTF_SizeUTF8(glyphs_[begin].font, Text(begin, end).c_str(), &w, &h);
        return w;
    }

    // Most runs between words are one space: its advance, asked once per face.
    int SpaceWidth(TTF_Font* font) {
        auto [it, fresh] = spaceWidths_.emplace(font, 0);
        if (fresh) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0;
            TTF_GlyphMetrics32(font, ' ', &minx, &maxx, &miny, &maxy, &it->second);
        }
        return it->second;
    }

    // The runs of a stretch; measured unless `measure` is false.
    std::vector<Segment> Runs(std::size_t begin, std::size_t end, bool measure = true) {
        std::vector<Segment> runs;
        for (std::size_t i = begin; i < end;) {
            std::size_t run = i + 1;
            while (run < end && glyphs_[run].SameRun(glyphs_[i])) ++run;
            runs.push_back({i, run, measure ? RunWidth(i, run) : 0, nullptr});
            i = run;
        }
        return runs;
    }

    static int Sum(const std::vector<Segment>& runs) {
        int width = 0;
        for (const auto& run : runs) width += run.width;
        return width;
    }

    // Width of any stretch, run by run.
    int Width(std::size_t begin, std::size_t end) { return Sum(Runs(begin, end)); }

    void BreakLines() {
        std::size_t n = glyphs_.size();
        for (std::size_t paragraph = 0; paragraph <= n;) {
            std::size_t end = paragraph;
            while (end < n && glyphs_[end].cp != '\n') ++end;
            BreakParagraph(paragraph, end);
            paragraph = end + 1;
        }
    }

    void BreakParagraph(std::size_t begin, std::size_t end) {
        int wrap = style_.wrapWidth;
        // Most texts fit on a line: one measure of the whole, and no word by word.
        if (wrap <= 0) {
            lines_.push_back({begin, end, {}, {}, 0});
            return;
        }
        if (auto runs = Runs(begin, end); Sum(runs) <= wrap) {
            lines_.push_back({begin, end, std::move(runs), {}, 0});
            return;
        }
        std::size_t lineBegin = begin, lineEnd = begin;
        int lineWidth = 0;
        for (std::size_t i = begin; i < end;) {
            std::size_t spaces = i;
            while (i < end && glyphs_[i].cp == ' ') ++i;
            std::size_t word = i;
            while (i < end && glyphs_[i].cp != ' ') ++i;
            int spaceWidth = Width(spaces, word), wordWidth = Width(word, i);
            if (wrap <= 0 || lineWidth + spaceWidth + wordWidth <= wrap || word == i) {
                lineWidth += spaceWidth + wordWidth;
                lineEnd = i;
                continue;
            }
            if (lineEnd > lineBegin) {
                // The spaces at the break are neither drawn nor measured.
                lines_.push_back({lineBegin, lineEnd, {}, {}, 0});
                lineBegin = lineEnd = word;
                lineWidth = 0;
                spaceWidth = 0;
            }
            if (spaceWidth + wordWidth <= wrap) {
                lineWidth = spaceWidth + wordWidth;
                lineEnd = i;
                continue;
            }
            // A word wider than a line on its own breaks where it reaches the edge.
            std::size_t piece = lineBegin;
            int pieceWidth = Width(lineBegin, word);
            for (std::size_t k = word; k < i; ++k) {
                int w = Width(k, k + 1);
                if (k > piece && pieceWidth + w > wrap) {
                    lines_.push_back({piece, k, {}, {}, 0});
                    piece = k;
                    pieceWidth = 0;
                }
                pieceWidth += w;
            }
            lineBegin = piece;
            lineEnd = i;
            lineWidth = pieceWidth;
        }
        lines_.push_back({lineBegin, lineEnd, {}, {}, 0});
    }

    void MeasureLine(Line& line) {
        // A line found by measuring its runs has them already; drawing a run also measures it.
        if (line.segments.empty()) line.segments = Runs(line.begin, line.end, !drawing_);
        for (auto& segment : line.segments) {
            if (drawing_) Draw(segment);
            line.width += segment.width;
        }
        // Left to right, then from the highest level down to 1 every stretch at that level or above
        // turns round; a right-to-left run's own characters are turned by its shaping.
        std::vector<std::size_t>& order = line.visualOrder;
        int highest = 0;
        for (std::size_t k = 0; k < line.segments.size(); ++k) {
            order.push_back(k);
            highest = std::max(highest, glyphs_[line.segments[k].begin].level);
        }
        auto level = [&](std::size_t k) { return glyphs_[line.segments[order[k]].begin].level; };
        for (int at = highest; at >= 1; --at) {
            for (std::size_t k = 0; k < order.size();) {
                if (level(k) < at) {
                    ++k;
                    continue;
                }
                std::size_t e = k;
                while (e < order.size() && level(e) >= at) ++e;
                std::reverse(order.begin() + static_cast<std::ptrdiff_t>(k),
                             order.begin() + static_cast<std::ptrdiff_t>(e));
                k = e;
            }
        }
    }

    FontLibrary& fonts_;
    TextStyle style_;
    bool drawing_;
    TTF_Font* primary_ = nullptr;
    TTF_Font* latin_ = nullptr;
    TTF_Font* arabic_ = nullptr;
    TTF_Font* devanagari_ = nullptr;
    std::map<char32_t, TTF_Font*> fallbacks_;
    std::map<TTF_Font*, int> spaceWidths_;
    int base_ = 0;  // the text's level: 1 when its first letter is Arabic
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
};

}  // namespace

SDL_Point MeasureText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return {0, 0};
    return Layout(fonts, utf8, style, false).Size();
}

SDL_Surface* RenderText(FontLibrary& fonts, std::string_view utf8, const TextStyle& style) {
    if (utf8.empty()) return nullptr;
    return Layout(fonts, utf8, style, true).Render();
}

}  // namespace render
