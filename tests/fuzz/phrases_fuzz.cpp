// A phrase file: any text reads as phrases or as a logged fault, never a crash, and every phrase fills
// its placeholders without reading past its text.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "platform/desktop/json_localization.h"
#include "platform/resources.h"
#include "platform/text_format.h"

namespace {
struct OneFile final : platform::Resources {
    std::string text;
    std::optional<std::string> ReadText(std::string_view name) override {
        if (name != "i18n/Fuzz.json") return std::nullopt;
        return text;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InstallQuietLog();
    auto resources = std::make_shared<OneFile>();
    resources->text.assign(reinterpret_cast<const char*>(data), size);
    platform::Services().resources = resources;
    // A fresh service per input: it reads a language's file once.
    platform::desktop::JsonLocalization phrases("Fuzz");
    auto json = nlohmann::json::parse(resources->text, nullptr, false);
    if (json.is_object()) {
        for (auto& [name, value] : json.items()) {
            std::string text = phrases.Translate(name);
            if (value.is_string()) FUZZ_CHECK(text == value.get<std::string>());
            platform::FormatText(text, {"1", "two", "{0}"});
        }
    }
    if (!json.is_object() || !json.contains("NoSuchPhraseAnywhere"))
        FUZZ_CHECK(phrases.Translate("NoSuchPhraseAnywhere").empty());
    return 0;
}
