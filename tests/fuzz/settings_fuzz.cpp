// The settings file: accepted exactly when it is one JSON object of scalars, and then with the values a
// full JSON reader finds; never a deep recursion, whatever the nesting.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "fuzz_support.h"
#include "platform/desktop/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto values = platform::desktop::ParseSettingsText(text, &why);
    FUZZ_CHECK(values.has_value() == why.empty());
    // The full reader as the reference, on inputs small enough for its tree. It keeps only the last of
    // repeated keys, so whether any value was an object or an array is noted as it reads.
    if (size > 4096) return 0;
    bool nested = false;
    auto note = [&nested](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        if (depth >= 1 && (event == Event::object_start || event == Event::array_start)) nested = true;
        return true;
    };
    auto json = nlohmann::json::parse(text, note, false);
    bool flat = json.is_object() && !nested;
    FUZZ_CHECK(values.has_value() == flat);
    if (!values) return 0;
    std::size_t set = 0;
    for (auto& [key, value] : json.items()) {
        if (value.is_null()) continue;
        ++set;
        auto it = values->find(key);
        FUZZ_CHECK(it != values->end());
        if (value.is_string()) FUZZ_CHECK(it->second == value.get<std::string>());
        if (value.is_boolean()) FUZZ_CHECK(it->second == (value.get<bool>() ? "true" : "false"));
        if (value.is_number()) FUZZ_CHECK(nlohmann::json::parse(it->second, nullptr, false) == value);
    }
    FUZZ_CHECK(set == values->size());
    return 0;
}
