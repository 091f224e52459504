/*
 * Fills a VoiceData in layers: the constructor sets the defaults, Parse lets a JSON text replace
 * whole arrays of them, and Load adds the catalogue texts, which it reads whether or not the JSON
 * was there. Each of the three JSON arrays is taken or refused as a whole, so a bad one costs the
 * others nothing.
 */
#include "voice/voice_data.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace quiz {
namespace {

using Json = nlohmann::json;

// The same values as the shipped file.
constexpr std::array<std::string_view, VoiceData::kLanguages> kLanguageCodes = {
    "ar-eg/ar", "en-us/en-gb/en", "fr-fr/fr", "de-de/de",       "hu-hu/hu", "it-it/it",
    "ru-ru/ru", "es-es/es",       "vi-vn/vi", "pt-br/pt-pt/pt", "ro-ro/ro", "hi-in/hi"};

void Complain(std::string_view what) {
    platform::LogError(std::string(VoiceData::kResource) + ": " + std::string(what) + "; using the default");
}

// An array of one entry per language, each read by `take` (false: not usable).
template <class T, class Take>
void ReadPerLanguage(const Json& doc, const char* key, std::array<T, VoiceData::kLanguages>& out, Take take) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // The entries are read into a copy, so that a bad one halfway leaves the caller's array
    // untouched: eleven good rates and a twelfth of 5 keep all twelve defaults.
    std::array<T, VoiceData::kLanguages> values = out;
    bool good = it->is_array() && it->size() == VoiceData::kLanguages;
    for (std::size_t i = 0; good && i < values.size(); ++i) good = take((*it)[i], values[i]);
    if (good) {
        out = values;
    } else {
        Complain(std::string(key) + " needs " + std::to_string(VoiceData::kLanguages) + " usable entries");
    }
}

}  // namespace

VoiceData::VoiceData() {
    speechRates.fill(1.0f);
    for (std::size_t i = 0; i < languageCodes.size(); ++i) languageCodes[i] = std::string(kLanguageCodes[i]);
    // The other languages keep an empty string; 1 is English and 8 Vietnamese in the order of
    // kLanguageCodes.
    threeDots[1] = "blank";
    threeDots[8] = "ba chấm";
}

std::string VoiceData::CatalogueResource(int languageIndex) {
    return "voices/" + Prefs::GetLanguage(languageIndex) + ".txt";
}

VoiceData VoiceData::Parse(std::string_view json) {
    VoiceData data;
    // With false as the third argument malformed text throws nothing and gives a discarded value,
    // which is not an object and so ends in the defaults below.
    Json doc = Json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        Complain("not a JSON object");
        return data;
    }
    // A pace from a quarter to four times the normal one.
    ReadPerLanguage(doc, "speechRates", data.speechRates, [](const Json& v, float& out) {
        if (!v.is_number()) return false;
        double rate = v.get<double>();
        // Both limits are included: 0.25 and 4 pass.
        if (!std::isfinite(rate) || rate < 0.25 || rate > 4) return false;
        out = static_cast<float>(rate);
        return true;
    });
    ReadPerLanguage(doc, "languageCodes", data.languageCodes, [](const Json& v, std::string& out) {
        if (!v.is_string() || v.get<std::string>().empty()) return false;
        out = v.get<std::string>();
        return true;
    });
    ReadPerLanguage(doc, "threeDots", data.threeDots, [](const Json& v, std::string& out) {
        // An empty string passes here, unlike in languageCodes, as it is also the default of ten
        // languages.
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    });
    return data;
}

VoiceData VoiceData::Load() {
    auto text = platform::ReadResource(kResource);
    VoiceData data;
    if (text) {
        data = Parse(*text);
    } else {
        Complain("missing");
    }
    for (int i = 0; i < kLanguages; ++i) {
        // Arabic has no voice, so no catalogue either.
        if (auto catalogue = platform::ReadResource(CatalogueResource(i))) {
            data.languageVoices[static_cast<std::size_t>(i)] = std::move(*catalogue);
        } else if (i != 0) {
            platform::LogError("voice: no catalogue " + CatalogueResource(i));
        }
    }
    return data;
}

}  // namespace quiz
