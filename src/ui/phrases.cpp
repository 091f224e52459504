#include "ui/phrases.h"

#include "engine/engine.h"
#include "platform/localization.h"
#include "platform/registry.h"
#include "platform/text_format.h"

namespace quiz {

void InstallPhraseResolver() {
    engine::Text::PhraseResolver() = [](std::string_view phrase) { return platform::Translate(phrase); };
}

void SetLanguage(std::string_view language) {
    if (auto& localization = platform::Services().localization) localization->SetLanguage(language);
    if (engine::Engine::Exists()) engine::Engine::Get().RefreshPhrases();
}

std::string Translate(std::string_view phrase) {
    return platform::Translate(phrase);
}

std::string TranslateFormat(std::string_view phrase, std::initializer_list<std::string_view> args) {
    return platform::FormatText(platform::Translate(phrase), args);
}

}  // namespace quiz
