#pragma once
// Phrases from the game's data: "i18n/<Language>.json" is one JSON object mapping each phrase name to
// its text. A language's file is read the first time a phrase of it is asked for. A phrase the file
// lacks shows the English text, with one log line naming it; a language whose file is missing or
// unreadable shows English throughout, with one log line for the file. A phrase English lacks too is
// an empty text and one log line.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/localization.h"

namespace platform::desktop {

class JsonLocalization final : public Localization {
  public:
    explicit JsonLocalization(std::string language = "English") : language_(std::move(language)) {}

    std::string Language() const override { return language_; }
    void SetLanguage(std::string_view language) override;
    std::string Translate(std::string_view phrase) override;

  private:
    using Phrases = std::map<std::string, std::string, std::less<>>;
    struct Loaded {
        Phrases phrases;
        bool usable = false;  // the file was there and a phrase object
    };
    const Loaded& Load(const std::string& language);
    void ReportOnce(std::string key, const std::string& line);

    std::string language_;
    std::map<std::string, Loaded, std::less<>> loaded_;
    // "<language>/<phrase>" already reported missing.
    std::set<std::string, std::less<>> reported_;
};

}  // namespace platform::desktop
