#pragma once
// The host voice's screen data, one entry per language index: the speech rate, the language code string,
// what the host says at a gap ("..."), and the voice catalogue of the phone's Google engine. The first
// three come from the resource "screens/voice.json", each catalogue from "voices/<Language>.txt".
// Absent or malformed entries keep the defaults below, with one error line each.
//
// A language code string is one or more language tags separated by "/": "en-us/en-gb/en". Its first
// tag and "-" is how the names of that language's voices begin; the whole string is where the installed
// languages are looked for. A catalogue has one voice a line: its name, "|", and "m" for a male voice
// (anything else is female); blank lines are skipped.
#include <array>
#include <string>
#include <string_view>

#include "records/prefs.h"

namespace quiz {

struct VoiceData {
    static constexpr const char* kResource = "screens/voice.json";
    static constexpr int kLanguages = Prefs::LANGUAGE_COUNT;

    std::array<float, kLanguages> speechRates{};
    std::array<std::string, kLanguages> languageCodes;
    std::array<std::string, kLanguages> threeDots;
    std::array<std::string, kLanguages> languageVoices;

    VoiceData();
    // The data of a JSON text; defaults where it says nothing usable. Catalogues are left as they are.
    static VoiceData Parse(std::string_view json);
    // From the installed resources, catalogues included.
    static VoiceData Load();
    // "voices/English.txt".
    static std::string CatalogueResource(int languageIndex);

    friend bool operator==(const VoiceData&, const VoiceData&) = default;
};

}  // namespace quiz
