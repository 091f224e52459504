#include "render/renderer.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <vector>

#include "render/text_layout.h"

namespace render {
namespace {
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(engine::Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, std::filesystem::path spriteFolder)
    : sdl_(sdl), sprites_(std::move(spriteFolder)) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    for (auto& [text, entry] : texts_) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    }
    if (engine::Text::TextMeasurer()) engine::Text::TextMeasurer() = nullptr;
}

bool Renderer::UpdateLayout() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    if (w == outputW_ && h == outputH_) return false;
    outputW_ = w;
    outputH_ = h;
    scale_ = std::min(w / engine::Engine::kLogicalWidth, h / engine::Engine::kLogicalHeight);
    offset_ = {(w - engine::Engine::kLogicalWidth * scale_) / 2,
               (h - engine::Engine::kLogicalHeight * scale_) / 2};
    sprites_.Clear();  // sprites are rasterised at output size
    return true;
}

engine::Vec2 Renderer::ToLogical(float x, float y) const {
    if (scale_ <= 0) return {x, y};
    return {(x - offset_.x) / scale_, (y - offset_.y) / scale_};
}

SDL_Rect Renderer::ToPixels(const engine::Rect& r) const {
    float x0 = offset_.x + r.x * scale_, y0 = offset_.y + r.y * scale_;
    float x1 = offset_.x + (r.x + r.w) * scale_, y1 = offset_.y + (r.y + r.h) * scale_;
    int ix = static_cast<int>(std::lround(x0)), iy = static_cast<int>(std::lround(y0));
    return {ix, iy, static_cast<int>(std::lround(x1)) - ix, static_cast<int>(std::lround(y1)) - iy};
}

namespace {
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}
}  // namespace

// Places the active subtree of `node`, lists what it draws and returns the area it covers.
SDL_Rect Renderer::Collect(engine::Node& node, const engine::Placement& parent, bool isRoot) {
    if (!node.activeSelf()) return {0, 0, 0, 0};
    engine::Placement p = engine::Place(node, parent, isRoot);
    SDL_Rect covered{0, 0, 0, 0};
    if (p.alpha > 0.001f) {
        Item item{&node, p, ToPixels(p.screen), {0, 0, 0, 0}};
        bool draws = false;
        for (auto& component : node.components()) {
            if (dynamic_cast<engine::Image*>(component.get()) != nullptr) draws = true;
            if (auto* text = dynamic_cast<engine::Text*>(component.get())) {
                item.textRect = TextRect(*text, p, item.rect);
                draws = true;
            }
        }
        if (draws) {
            covered = Union(item.rect, item.textRect);
            items_.push_back(item);
        }
        engine::Placement forChildren = p;
        forChildren.clip = engine::ClipForChildren(node, p);
        for (std::size_t i = 0; i < node.children().size(); ++i) {
            covered = Union(covered, Collect(*node.children()[i], forChildren, false));
        }
    }
    nextBounds_[&node] = covered;
    return covered;
}

SDL_Rect Renderer::Draw(engine::Node& root, bool everything) {
    bool resized = UpdateLayout();
    ++frame_;
    sprites_.NextFrame();
    items_.clear();
    nextBounds_.clear();
    nextBounds_.reserve(bounds_.size() + 16);
    Collect(root, engine::Placement{}, root.parent() == nullptr);
    // Whatever lies under a picture that hides the whole window is neither drawn nor kept. When such a
    // cover appears, what it hides is let go before anything of it is rasterised, as on a screen change.
    std::size_t first = TopCover();
    const engine::Node* cover = first < items_.size() ? items_[first].node : nullptr;
    if (cover != nullptr && cover != cover_) dropPending_ = true;
    cover_ = cover;
    if (cover == nullptr) first = 0;
    // What is on screen stays cached, even where this frame repaints nothing.
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& item = items_[i];
        SDL_Rect clip = ToPixels(item.placement.clip);
        if (!SDL_HasIntersection(&item.rect, &clip)) continue;
        for (auto& component : item.node->components()) {
            auto* image = dynamic_cast<engine::Image*>(component.get());
            if (image == nullptr || image->sprite().empty()) continue;
            Raster raster = RasterFor(*image, item);
            if (auto pieces = Slices(*image, raster)) {
                for (const Piece& piece : *pieces)
                    sprites_.Touch(image->sprite(), raster.w, raster.h, piece.band);
            } else {
                sprites_.Touch(image->sprite(), raster.w, raster.h, raster.band);
            }
        }
    }
    // Before anything new is rasterised, so that a screen that is gone and the one that replaces it are
    // never held at once.
    if (dropPending_) {
        DropUnused();
        dropPending_ = false;
    }

    // The area to repaint: where every changed node's subtree was and where it is now.
    SDL_Rect output{0, 0, outputW_, outputH_};
    auto& damage = engine::PendingDamage();
    SDL_Rect area{0, 0, 0, 0};
    if (everything || resized || damage.everything || !drawnOnce_) {
        area = output;
    } else {
        for (auto& [node, alive] : damage.nodes) {
            if (auto it = bounds_.find(node); it != bounds_.end()) area = Union(area, it->second);
            if (!alive.expired()) {
                if (auto it = nextBounds_.find(node); it != nextBounds_.end()) area = Union(area, it->second);
            }
        }
        // Antialiased edges and rounding reach a pixel or two past a rectangle.
        if (area.w > 0) area = Intersection({area.x - 2, area.y - 2, area.w + 4, area.h + 4}, output);
    }
    damage.nodes.clear();
    damage.everything = false;
    std::swap(bounds_, nextBounds_);
    drawnOnce_ = true;
    if (area.w <= 0 || area.h <= 0) return {0, 0, 0, 0};

    SDL_RenderSetClipRect(sdl_, &area);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(sdl_, &area);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& item = items_[i];
        SDL_Rect reach = Union(item.rect, item.textRect);
        if (!SDL_HasIntersection(&reach, &area)) continue;
        SDL_Rect clip = Intersection(ToPixels(item.placement.clip), area);
        // Clipped away entirely (a page of a pager off to the side): nothing to rasterise or draw.
        if (clip.w <= 0 || clip.h <= 0 || !SDL_HasIntersection(&reach, &clip)) continue;
        SDL_RenderSetClipRect(sdl_, &clip);
        for (auto& component : item.node->components()) {
            if (auto* image = dynamic_cast<engine::Image*>(component.get())) {
                DrawImage(*item.node, *image, item);
            } else if (auto* text = dynamic_cast<engine::Text*>(component.get())) {
                DrawText(*text, item);
            }
        }
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    // Pictures and texts that were not on screen for a while (a closed dialog, the ladder while a
    // question is up) or whose widget is gone free their textures; only the fonts used last stay open.
    bool freed = DropTexts(kKeepFrames) + sprites_.DropUnused(kKeepFrames) > 0;
    fonts_.KeepRecent(kKeepFonts);
#ifdef __GLIBC__
    if (freed) malloc_trim(0);  // hand the freed pages back to the system
#else
    (void)freed;
#endif
    return area;
}

std::size_t Renderer::DropTexts(std::uint64_t frames) {
    std::size_t freed = 0;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.alive.expired() || frame_ - it->second.lastFrame > frames) {
            freed += static_cast<std::size_t>(it->second.w) * static_cast<std::size_t>(it->second.h) * 4;
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    return freed;
}

void Renderer::DropUnused() {
    DropTexts(0);
    sprites_.DropUnused(0);
    fonts_.Rest();
#ifdef __GLIBC__
    malloc_trim(0);  // hand the freed pages back to the system
#endif
}

Renderer::Raster Renderer::RasterFor(const engine::Image& image, const Item& item) {
    const engine::Placement& p = item.placement;
    Raster raster{item.rect, item.rect.w, item.rect.h};
    SDL_Point natural{0, 0};
    if (image.preserveAspect() && !image.sprite().empty()) natural = sprites_.NaturalSize(image.sprite());
    auto fit = [&](float w, float h) {
        if (natural.x <= 0 || natural.y <= 0) return std::make_pair(w, h);
        float k = std::min(w / natural.x, h / natural.y);
        return std::make_pair(natural.x * k, natural.y * k);
    };
    if (natural.x > 0 && natural.y > 0) {
        auto [w, h] = fit(static_cast<float>(item.rect.w), static_cast<float>(item.rect.h));
        int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
        raster.dst = {item.rect.x + (item.rect.w - iw) / 2, item.rect.y + (item.rect.h - ih) / 2, iw, ih};
        raster.w = iw;
        raster.h = ih;
    }
    // A node under a scale tween (a pulse, a dialog popping up) is rasterised at its size without the
    // scale, so that the animation reuses one texture and SDL scales it as it draws; otherwise exactly
    // at the pixels it covers, so that nothing is resampled.
    bool scaled = std::abs(p.screen.w - p.local.w) > 0.01f || std::abs(p.screen.h - p.local.h) > 0.01f;
    if (scaled) {
        auto [w, h] = fit(p.local.w * scale_, p.local.h * scale_);
        raster.w = static_cast<int>(std::lround(w));
        raster.h = static_cast<int>(std::lround(h));
    } else if (image.fillMethod() == engine::FillMethod::None && outputH_ > 0 && raster.h > outputH_ &&
               raster.dst.y <= 0 && raster.dst.y + raster.dst.h >= outputH_) {
        // A background reaching past the window's top and bottom: only the rows inside it are made and
        // kept. (Only such a picture: one that moves across the edge would be made anew each frame.)
        raster.band = {0, -raster.dst.y, 0, outputH_};
        raster.dst.y = 0;
        raster.dst.h = outputH_;
    }
    return raster;
}

std::optional<std::array<Renderer::Piece, 3>> Renderer::Slices(const engine::Image& image,
                                                               const Raster& raster) {
    if (image.sliceLeft() <= 0 && image.sliceRight() <= 0) return std::nullopt;
    if (image.fillMethod() != engine::FillMethod::None || image.sprite().empty()) return std::nullopt;
    SDL_Point natural = sprites_.NaturalSize(image.sprite());
    if (natural.x <= 0 || raster.w <= 0 || raster.dst.w <= 0) return std::nullopt;
    auto ends = [&](float units, int of) { return static_cast<int>(std::ceil(units / natural.x * of)); };
    int left = ends(image.sliceLeft(), raster.w), right = ends(image.sliceRight(), raster.w);
    int leftDst = ends(image.sliceLeft(), raster.dst.w), rightDst = ends(image.sliceRight(), raster.dst.w);
    if (left + right + 1 >= raster.w || leftDst + rightDst >= raster.dst.w) return std::nullopt;
    const SDL_Rect& d = raster.dst;
    return std::array<Piece, 3>{
        Piece{{0, 0, left, 0}, {d.x, d.y, leftDst, d.h}},
        Piece{{left, 0, 1, 0}, {d.x + leftDst, d.y, d.w - leftDst - rightDst, d.h}},
        Piece{{raster.w - right, 0, right, 0}, {d.x + d.w - rightDst, d.y, rightDst, d.h}},
    };
}

SDL_Color Renderer::ImageColor(engine::Node& node, const engine::Image& image, float alpha) {
    engine::Color color = image.color();
    if (auto* button = node.Get<engine::Button>()) {
        engine::Color tint = !button->IsInteractableNow() ? button->disabledTint
                             : button->pressed()          ? button->pressedTint
                                                          : engine::Color::White();
        color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    return ToSdl(color, alpha);
}

// Drawn as DrawImage draws it, the item's picture overwrites every pixel of the window: a full-opacity
// plain rectangle, or a sprite with no transparent pixel copied without blending.
bool Renderer::IsCover(const Item& item) {
    SDL_Rect output{0, 0, outputW_, outputH_};
    SDL_Rect clip = ToPixels(item.placement.clip);
    if (output.w <= 0 || output.h <= 0) return false;
    if (Intersection(clip, output).w != output.w || Intersection(clip, output).h != output.h) return false;
    for (auto& component : item.node->components()) {
        auto* image = dynamic_cast<engine::Image*>(component.get());
        if (image == nullptr || image->fillMethod() != engine::FillMethod::None) continue;
        if (ImageColor(*item.node, *image, item.placement.alpha).a != 255) continue;
        Raster raster = RasterFor(*image, item);
        SDL_Rect covered = Intersection(raster.dst, output);
        if (covered.w != output.w || covered.h != output.h) continue;
        if (image->sprite().empty() || sprites_.KnownOpaque(image->sprite(), raster.w, raster.h, raster.band))
            return true;
    }
    return false;
}

std::size_t Renderer::TopCover() {
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (IsCover(items_[i])) return i;
    }
    return items_.size();
}

void Renderer::DrawImage(engine::Node& node, engine::Image& image, const Item& item) {
    const engine::Placement& p = item.placement;
    SDL_Color c = ImageColor(node, image, p.alpha);
    if (c.a == 0) return;
    float amount = image.fillMethod() == engine::FillMethod::None ? 1.0f : image.fillAmount();
    if (amount <= 0) return;
    Raster raster = RasterFor(image, item);
    SDL_Rect dst = raster.dst;
    if (dst.w <= 0 || dst.h <= 0) return;
    if (auto pieces = Slices(image, raster)) {
        // The ends at their own pixels, the middle column stretched (alike all across: no smoothing).
        for (const Piece& piece : *pieces) {
            SDL_Texture* texture = sprites_.Get(sdl_, image.sprite(), raster.w, raster.h, piece.band);
            if (texture == nullptr) return;  // a missing sprite draws nothing (logged once)
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            bool opaque = c.a == 255 && sprites_.IsOpaque(texture);
            SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            // A PNG comes whole: its columns of the piece.
            SDL_Rect src{piece.band.x * tw / raster.w, 0, std::max(1, piece.band.w * tw / raster.w), th};
            SDL_RenderCopy(sdl_, texture, tw == piece.band.w ? nullptr : &src, &piece.dst);
        }
        return;
    }
    SDL_Texture* texture = sprites_.Get(sdl_, image.sprite(), raster.w, raster.h, raster.band);
    if (texture == nullptr) {
        if (!image.sprite().empty()) return;  // a missing sprite draws nothing (logged once)
        // No sprite: a plain rectangle in the image's colour.
        SDL_Rect fill = dst;
        if (image.fillMethod() == engine::FillMethod::Horizontal)
            fill.w = static_cast<int>(std::lround(dst.w * amount));
        SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(sdl_, &fill);
        return;
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // An opaque sprite at full opacity (a background) is copied, not blended: much cheaper in software.
    bool opaque = c.a == 255 && sprites_.IsOpaque(texture);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (image.fillMethod() == engine::FillMethod::Radial && amount < 1) {
        DrawRadial(texture, dst, amount, c);
        return;
    }
    if (image.fillMethod() == engine::FillMethod::Horizontal && amount < 1) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_Rect src{0, 0, static_cast<int>(std::lround(tw * amount)), th};
        SDL_Rect part{dst.x, dst.y, static_cast<int>(std::lround(dst.w * amount)), dst.h};
        SDL_RenderCopy(sdl_, texture, &src, &part);
        return;
    }
    // While a scale animation runs, nearest sampling: smoothing a scaled, blended copy makes SDL build
    // a full-size intermediate picture on every frame. At rest the picture is drawn 1:1 anyway.
    bool scaling = raster.w != dst.w || (raster.band.h > 0 ? raster.band.h : raster.h) != dst.h;
    SDL_SetTextureScaleMode(texture, scaling ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (raster.band.h > 0) {
        // A PNG comes whole: its rows of the band.
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (th != raster.band.h) {
            SDL_Rect src{0, raster.band.y * th / raster.h, tw, std::max(1, raster.band.h * th / raster.h)};
            SDL_RenderCopy(sdl_, texture, &src, &dst);
            return;
        }
    }
    SDL_RenderCopy(sdl_, texture, nullptr, &dst);
}

// A pie from the top, clockwise, as a triangle fan over the texture.
void Renderer::DrawRadial(SDL_Texture* texture, const SDL_Rect& dst, float amount, SDL_Color color) {
    constexpr int kSegments = 72;
    float cx = dst.x + dst.w / 2.0f, cy = dst.y + dst.h / 2.0f;
    float rx = dst.w / 2.0f * 1.4143f, ry = dst.h / 2.0f * 1.4143f;  // reaches the corners
    int steps = std::max(1, static_cast<int>(std::ceil(kSegments * amount)));
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(steps) * 3);
    auto vertex = [&](float angle) {
        float x = cx + std::sin(angle) * rx, y = cy - std::cos(angle) * ry;
        x = std::clamp(x, static_cast<float>(dst.x), static_cast<float>(dst.x + dst.w));
        y = std::clamp(y, static_cast<float>(dst.y), static_cast<float>(dst.y + dst.h));
        return SDL_Vertex{{x, y}, color, {(x - dst.x) / dst.w, (y - dst.y) / dst.h}};
    };
    SDL_Vertex centre{{cx, cy}, color, {0.5f, 0.5f}};
    float total = amount * 2 * 3.14159265f;
    for (int i = 0; i < steps; ++i) {
        float a0 = total * i / steps, a1 = total * (i + 1) / steps;
        vertices.push_back(centre);
        vertices.push_back(vertex(a0));
        vertices.push_back(vertex(a1));
    }
    SDL_RenderGeometry(sdl_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

SDL_Surface* Renderer::RenderTextSurface(const engine::Text& text, float pixelsPerUnit, int widthPx,
                                         int heightPx) {
    float size = text.fontSize();
    float minSize = text.minFontSize() > 0 ? std::min(text.minFontSize(), size) : size;
    for (;;) {
        TextStyle style{text.font(), static_cast<int>(std::lround(size * pixelsPerUnit)),
                        text.wrap() ? std::max(1, widthPx) : 0, text.hAlign()};
        SDL_Surface* surface = RenderText(fonts_, text.text(), style);
        bool fits = surface == nullptr || heightPx <= 0 ||
                    (surface->h <= heightPx && (text.wrap() || surface->w <= widthPx));
        if (fits || size <= minSize) return surface;
        SDL_FreeSurface(surface);
        size = std::max(minSize, size * 0.92f);
    }
}

Renderer::TextEntry& Renderer::TextTexture(engine::Text& text, int widthPx) {
    TextEntry& entry = texts_[&text];
    if (entry.alive.expired() || entry.version != text.version() || entry.width != widthPx ||
        entry.scale != scale_) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        entry = TextEntry{text.Weak(), text.version(), widthPx, scale_};
        if (!text.text().empty()) {
            auto rect = text.node().RectSize();
            int heightPx = static_cast<int>(std::lround(rect.y * scale_));
            if (SDL_Surface* surface =
                    RenderTextSurface(text, scale_, widthPx, text.minFontSize() > 0 ? heightPx : 0)) {
                entry.texture = SDL_CreateTextureFromSurface(sdl_, surface);
                entry.w = surface->w;
                entry.h = surface->h;
                SDL_FreeSurface(surface);
                if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            }
            fonts_.KeepRecent(kKeepFonts);  // a screen full of new texts holds few fonts at once
        }
    }
    entry.lastFrame = frame_;
    return entry;
}

SDL_Rect Renderer::TextRect(engine::Text& text, const engine::Placement& p, const SDL_Rect& box) {
    if (text.text().empty()) return {0, 0, 0, 0};
    // Texts are laid out at the node's unscaled size and scaled with it when drawn.
    float nodeScale = p.content.scale.x;
    int widthPx = static_cast<int>(std::lround(p.local.w * scale_));
    TextEntry& entry = TextTexture(text, widthPx);
    if (entry.texture == nullptr) return {0, 0, 0, 0};
    int w = static_cast<int>(std::lround(entry.w * nodeScale)),
        h = static_cast<int>(std::lround(entry.h * nodeScale));
    int x = box.x, y = box.y;
    switch (text.hAlign()) {
        case engine::HAlign::Left:
            break;
        case engine::HAlign::Center:
            x += (box.w - w) / 2;
            break;
        case engine::HAlign::Right:
            x += box.w - w;
            break;
    }
    switch (text.vAlign()) {
        case engine::VAlign::Top:
            break;
        case engine::VAlign::Middle:
            y += (box.h - h) / 2;
            break;
        case engine::VAlign::Bottom:
            y += box.h - h;
            break;
    }
    return {x, y, w, h};
}

void Renderer::DrawText(engine::Text& text, const Item& item) {
    if (item.textRect.w <= 0) return;
    auto it = texts_.find(&text);
    if (it == texts_.end() || it->second.texture == nullptr) return;
    SDL_Texture* texture = it->second.texture;
    SDL_Color c = ToSdl(text.color(), item.placement.alpha);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopy(sdl_, texture, nullptr, &item.textRect);
}

void Renderer::InstallTextMeasurer() {
    engine::Text::TextMeasurer() = [this](const engine::Text& text, float wrapWidth) -> engine::Vec2 {
        if (text.text().empty()) return {0, text.fontSize() * 1.2f};
        // Measured as drawn: at the window's scale, with the fonts that draw it (no second set of fonts
        // at the design size), then given back in logical units.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        float k = std::min(w / engine::Engine::kLogicalWidth, h / engine::Engine::kLogicalHeight);
        if (!(k > 0)) k = 1;
        TextStyle style{text.font(), static_cast<int>(std::lround(text.fontSize() * k)),
                        text.wrap() && wrapWidth > 0 ? std::max(1, static_cast<int>(wrapWidth * k)) : 0,
                        text.hAlign()};
        SDL_Point size = MeasureText(fonts_, text.text(), style);
        return {static_cast<float>(size.x) / k, static_cast<float>(size.y) / k};
    };
}

}  // namespace render
