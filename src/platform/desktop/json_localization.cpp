#include "platform/desktop/json_localization.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace platform::desktop {

void JsonLocalization::SetLanguage(std::string_view language) {
    language_ = std::string(language);
}

const JsonLocalization::Phrases& JsonLocalization::Load(const std::string& language) {
    if (auto it = loaded_.find(language); it != loaded_.end()) return it->second;
    Phrases phrases;
    std::string file = "i18n/" + language + ".json";
    if (auto text = ReadResource(file)) {
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) {
            for (auto& [name, value] : json.items()) {
                if (value.is_string()) {
                    phrases.emplace(name, value.get<std::string>());
                } else {
                    LogError("Phrase " + name + " in " + file + " is not a text");
                }
            }
        } else {
            LogError("Phrases file " + file + " is not a JSON object");
        }
    } else {
        LogError("Phrases file " + file + " is missing");
    }
    return loaded_.emplace(language, std::move(phrases)).first->second;
}

std::string JsonLocalization::Translate(std::string_view phrase) {
    const Phrases& phrases = Load(language_);
    if (auto it = phrases.find(phrase); it != phrases.end()) return it->second;
    std::string key = language_ + "/" + std::string(phrase);
    if (reported_.insert(key).second) LogError("Missing phrase " + std::string(phrase) + " in " + language_);
    return {};
}

}  // namespace platform::desktop
