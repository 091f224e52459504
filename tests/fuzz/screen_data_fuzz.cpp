// The play screen's data: any text gives usable data, defaults where it says nothing usable.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "game/play_screen_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InstallQuietLog();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    quiz::PlayScreenData screen = quiz::PlayScreenData::Parse(text);
    for (const auto& award : screen.awardForQuestion) (void)award;
    if (auto color = quiz::ParseColor(text)) {
        FUZZ_CHECK(color->r >= 0 && color->r <= 1 && color->a >= 0 && color->a <= 1);
    }
    return 0;
}
