// Cost of laying out and drawing a wrapped text as it grows: the game's own layout against SDL_ttf's
// wrapped rendering, which finds each line by shaping the whole rest of the text (quadratic in the
// length). Both draw the same text at the same size into the question panel's width.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>

#include "render/fonts.h"
#include "render/text_layout.h"

namespace {

constexpr int kPixels = 27;  // the question text at the default window size
constexpr int kWrap = 450;

std::string TextOf(long characters) {
    const std::string sentence =
        "Which of these rivers flows through the most countries on its way to the sea? ";
    std::string text;
    while (static_cast<long>(text.size()) < characters) text += sentence;
    text.resize(static_cast<std::size_t>(characters));
    return text;
}

render::FontLibrary& Fonts() {
    static render::FontLibrary fonts;
    return fonts;
}

void BM_TextLayout(benchmark::State& state) {
    std::string text = TextOf(state.range(0));
    render::TextStyle style{engine::FontRole::Regular, kPixels, kWrap, engine::HAlign::Center};
    for (auto _ : state) {
        SDL_Surface* surface = render::RenderText(Fonts(), text, style);
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextLayout)->RangeMultiplier(2)->Range(128, 8192)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_TextMeasure(benchmark::State& state) {
    std::string text = TextOf(state.range(0));
    render::TextStyle style{engine::FontRole::Regular, kPixels, kWrap, engine::HAlign::Center};
    for (auto _ : state) benchmark::DoNotOptimize(render::MeasureText(Fonts(), text, style));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextMeasure)->RangeMultiplier(2)->Range(128, 8192)->Complexity()->Unit(benchmark::kMicrosecond);

// What the renderer did before: SDL_ttf's own wrapping.
void BM_SdlTtfWrapped(benchmark::State& state) {
    std::string text = TextOf(state.range(0));
    TTF_Font* font = Fonts().Get(render::Script::Latin, engine::FontRole::Regular, kPixels);
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    for (auto _ : state) {
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, kWrap);
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SdlTtfWrapped)
    ->RangeMultiplier(2)
    ->Range(128, 8192)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
