#pragma once
// Phrase-based localization: the current language by name and the translation of a phrase name.
#include <string>
#include <string_view>

namespace platform {

class Localization {
  public:
    virtual ~Localization() = default;
    // The current language's name, one of the twelve language names ("English", "Italian", ...).
    virtual std::string Language() const = 0;
    virtual void SetLanguage(std::string_view language) = 0;
    // The phrase in the current language; an empty text when it has none.
    virtual std::string Translate(std::string_view phrase) = 0;
};

// Through the installed localization; with none installed the phrase name itself is returned.
std::string Translate(std::string_view phrase);

}  // namespace platform
