#pragma once
// Interface texts by phrase name, through the installed localization service. A text bound to a phrase
// (engine::Text::SetPhrase) shows its translation and follows language changes made with SetLanguage.
#include <initializer_list>
#include <string>
#include <string_view>

namespace quiz {

// Makes the engine's phrase-bound texts translate through the installed localization. The app calls it
// once after installing the service.
void InstallPhraseResolver();
// Switches the localization to `language` ("English", "Italian", ...) and re-reads every bound text.
void SetLanguage(std::string_view language);
// The translation of `phrase` in the current language; empty when it has none.
std::string Translate(std::string_view phrase);
// The translation of `phrase` used as a format: "{0}" takes the first argument.
std::string TranslateFormat(std::string_view phrase, std::initializer_list<std::string_view> args);

}  // namespace quiz
