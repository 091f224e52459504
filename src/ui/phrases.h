#pragma once
// Interface texts by phrase name, through the installed localization service. A text bound to a phrase
// (engine::Text::SetPhrase) shows its translation and follows language changes made with SetLanguage.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/event.h"

namespace quiz {

// Makes the engine's phrase-bound texts translate through the installed localization. The app calls it
// once after installing the service.
void InstallPhraseResolver();
// Switches the localization to `language` ("English", "Italian", ...), re-reads every bound text, then
// raises LanguageChanged.
void SetLanguage(std::string_view language);
// Raised by SetLanguage, for what a screen lays out by the direction of the language.
engine::Event<>& LanguageChanged();
// The localization's current language ("English" without one).
std::string CurrentLanguage();
// Whether that language is written right to left (Arabic).
bool IsRightToLeft();
// The translation of `phrase` in the current language; empty when it has none.
std::string Translate(std::string_view phrase);
// The translation of `phrase` used as a format: "{0}" takes the first argument, and "{0:one|other}"
// the plural form the current language gives that number (platform/text_format.h).
std::string TranslateFormat(std::string_view phrase, std::initializer_list<std::string_view> args);
// The letter of answer `index` (0 is the first) as a quiz in the current language shows it: "A" to "D",
// "أ" to "د" in Arabic. Any index past the third gives the fourth letter.
std::string AnswerLetter(int index);

}  // namespace quiz
