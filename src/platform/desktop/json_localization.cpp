/*
 * Looks a phrase up in the current language, then in English, and gives an empty text when neither
 * has it. Both lookups go through one cache of parsed files, which keeps failed loads too, so a
 * file is read and complained about once per object. Switching the language changes only the name;
 * what is loaded stays.
 */
#include "platform/desktop/json_localization.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace platform::desktop {
namespace {
// The language every phrase is written in first.
constexpr const char* kFallback = "English";
}  // namespace

void JsonLocalization::SetLanguage(std::string_view language) {
    language_ = std::string(language);
}

// The reference stays valid while other languages are added, because std::map does not move its
// elements. Translate relies on this when it holds one language and loads English.
const JsonLocalization::Loaded& JsonLocalization::Load(const std::string& language) {
    if (auto it = loaded_.find(language); it != loaded_.end()) return it->second;
    Loaded loaded;
    std::string file = "i18n/" + language + ".json";
    if (auto text = ReadResource(file)) {
        // With exceptions off, broken JSON gives a discarded value; is_object() is false for it,
        // so it ends in the branch for non-objects.
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) {
            loaded.usable = true;
            for (auto& [name, value] : json.items()) {
                if (value.is_string()) {
                    loaded.phrases.emplace(name, value.get<std::string>());
                } else {
                    // The entry is left out, so Translate later treats the phrase as missing and
                    // tries English.
                    LogError("Phrase " + name + " in " + file + " is not a text");
                }
            }
        } else {
            LogError("Phrases file " + file + " is not a JSON object" +
                     (language == kFallback ? "" : "; English phrases are shown"));
        }
    } else {
        LogError("Phrases file " + file + " is missing" +
                 (language == kFallback ? "" : "; English phrases are shown"));
    }
    // A failed load is stored as well, empty and not usable, which keeps later phrases from
    // opening the file again.
    return loaded_.emplace(language, std::move(loaded)).first->second;
}

void JsonLocalization::ReportOnce(std::string key, const std::string& line) {
    if (reported_.insert(std::move(key)).second) LogError(line);
}

std::string JsonLocalization::Translate(std::string_view phrase) {
    const Loaded& current = Load(language_);
    if (auto it = current.phrases.find(phrase); it != current.phrases.end()) return it->second;
    std::string name(phrase);
    if (language_ != kFallback) {
        const Loaded& english = Load(kFallback);
        if (auto it = english.phrases.find(phrase); it != english.phrases.end()) {
            // A missing file was reported once for all its phrases.
            if (current.usable) {
                ReportOnce(language_ + "/" + name,
                           "Missing phrase " + name + " in " + language_ + "; English shown");
            }
            return it->second;
        }
    }
    ReportOnce(language_ + "/" + name, "Missing phrase " + name + " in " + language_);
    return {};
}

}  // namespace platform::desktop
