#pragma once
// Phrases from the game's data: "i18n/<Language>.json" is one JSON object mapping each phrase name to
// its text. A language's file is read the first time a phrase of it is asked for. A phrase the file
// lacks (or a file that is missing or unreadable) gives an empty text and one log line naming it; there
// is no fallback to another language, so a gap shows and gets fixed instead of hiding behind English.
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
    const Phrases& Load(const std::string& language);

    std::string language_;
    std::map<std::string, Phrases, std::less<>> loaded_;
    // "<language>/<phrase>" already reported missing.
    std::set<std::string, std::less<>> reported_;
};

}  // namespace platform::desktop
