/*
 * Passes phrase lookups to the platform's localization service and reports the current language,
 * with English standing in when no service is installed. In SetLanguage the order matters: the
 * service switches first, so that the refreshed texts and then the LanguageChanged listeners
 * already see the new language.
 */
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
    LanguageChanged().Raise();
}

engine::Event<>& LanguageChanged() {
    // Created on first use, so a listener can connect whatever the initialization order of other
    // statics.
    static engine::Event<> event;
    return event;
}

std::string CurrentLanguage() {
    if (auto& localization = platform::Services().localization) return localization->Language();
    return "English";
}

bool IsRightToLeft() {
    return CurrentLanguage() == "Arabic";
}

std::string Translate(std::string_view phrase) {
    return platform::Translate(phrase);
}

std::string TranslateFormat(std::string_view phrase, std::initializer_list<std::string_view> args) {
    return platform::FormatText(platform::Translate(phrase), args, CurrentLanguage());
}

std::string AnswerLetter(int index) {
    static constexpr const char* kPhrases[] = {"LetterA", "LetterB", "LetterC", "LetterD"};
    static constexpr const char* kLatin[] = {"A", "B", "C", "D"};
    // 0 to 2 pick their own entry and everything else becomes 3: both -1 and 7 give the fourth
    // letter, and the arrays are never overrun.
    std::size_t i = index >= 0 && index < 3 ? static_cast<std::size_t>(index) : 3;
    // Without phrases (or with a phrase name for a translation) the Latin letters still tell answers apart.
    std::string letter = platform::Translate(kPhrases[i]);
    return letter.empty() || letter == kPhrases[i] ? kLatin[i] : letter;
}

}  // namespace quiz
