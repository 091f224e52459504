#include "records/prefs.h"

#include "platform/store.h"
#include "platform/system_language.h"
#include "records/leaderboard_controller.h"
#include "records/protected_prefs.h"

namespace quiz {
namespace {

int ProtectedInt(std::string_view key) {
    ScopedCipher cipher;
    return CProtectedPrefs::GetInt(key, 0);
}

void SetProtectedInt(std::string_view key, int value) {
    ScopedCipher cipher;
    CProtectedPrefs::SetInt(key, value);
}

std::string PerLanguage(std::string_view prefix) {
    return std::string(prefix) + std::to_string(Prefs::LanguageIndex());
}

}  // namespace

int Prefs::LanguageIndex() {
    return platform::PrefsStore().GetInt("current_language", GetSystemLanguage());
}
void Prefs::SetLanguageIndex(int index) {
    platform::PrefsStore().SetInt("current_language", index);
}
bool Prefs::IsChooseLanguage() {
    return platform::PrefsStore().HasKey("current_language");
}

int Prefs::GetSystemLanguage() {
    // The device's language codes of the languages that have questions; Hindi is only ever picked by hand.
    static constexpr std::pair<std::string_view, int> kCodes[] = {{"ar", 0}, {"fr", 2}, {"de", 3},  {"hu", 4},
                                                                  {"it", 5}, {"pt", 9}, {"ro", 10}, {"ru", 6},
                                                                  {"es", 7}, {"vi", 8}};
    std::string code = platform::SystemLanguageCode();
    for (auto [name, index] : kCodes) {
        if (code == name) return index;
    }
    return 1;
}

std::string Prefs::GetLanguage() {
    return GetLanguage(LanguageIndex());
}

std::string Prefs::GetLanguage(int index) {
    // A negative index (a damaged or hand-edited profile) is outside the table too.
    if (index < 0 || index >= LANGUAGE_COUNT) return std::string(LANGUAGES[1]);
    return std::string(LANGUAGES[static_cast<std::size_t>(index)]);
}

int Prefs::GetLanguage(std::string_view name) {
    for (std::size_t i = 0; i < LANGUAGES.size(); ++i) {
        if (LANGUAGES[i] == name) return static_cast<int>(i);
    }
    return 1;
}

std::string Prefs::VoiceName() {
    int index = LanguageIndex();
    // Outside the table the language is English (GetLanguage), and so is the default voice.
    std::string_view fallback = index >= 0 && index < LANGUAGE_COUNT
                                    ? DEFAUT_VOICES[static_cast<std::size_t>(index)]
                                    : DEFAUT_VOICES[1];
    return platform::PrefsStore().GetString("voice_name_" + std::to_string(index), fallback);
}
void Prefs::SetVoiceName(std::string_view name) {
    platform::PrefsStore().SetString(PerLanguage("voice_name_"), name);
}
std::string Prefs::VoiceDisplayName() {
    return platform::PrefsStore().GetString(PerLanguage("voice_displayname_"), "");
}
void Prefs::SetVoiceDisplayName(std::string_view name) {
    platform::PrefsStore().SetString(PerLanguage("voice_displayname_"), name);
}
std::string Prefs::ReviewQuestions() {
    return platform::PrefsStore().GetString(PerLanguage("review_questions_"), "");
}
void Prefs::SetReviewQuestions(std::string_view json) {
    platform::PrefsStore().SetString(PerLanguage("review_questions_"), json);
}

bool Prefs::MCEnabled() {
    return platform::PrefsStore().GetInt("mc_enabled", 1) == 1;
}
void Prefs::SetMCEnabled(bool enabled) {
    platform::PrefsStore().SetInt("mc_enabled", enabled ? 1 : 0);
}
int Prefs::BackgroundIndex() {
    return platform::PrefsStore().GetInt("background_index", 0);
}
void Prefs::SetBackgroundIndex(int index) {
    platform::PrefsStore().SetInt("background_index", index);
}

int Prefs::NumRightAnswers() {
    return ProtectedInt("num_rightanswers");
}
void Prefs::SetNumRightAnswers(int value) {
    SetProtectedInt("num_rightanswers", value);
    LeaderboardController::ReportScore(value, LeaderboardController::TOP_EXPERTS);
}
int Prefs::NumWins() {
    return ProtectedInt("num_wins");
}
void Prefs::SetNumWins(int value) {
    SetProtectedInt("num_wins", value);
    LeaderboardController::ReportScore(value, LeaderboardController::TOP_WINNERS);
}
int Prefs::NumGames() {
    return ProtectedInt("num_games");
}
void Prefs::SetNumGames(int value) {
    SetProtectedInt("num_games", value);
}
int Prefs::NumWonGames() {
    return ProtectedInt("num_won_games");
}
void Prefs::SetNumWonGames(int value) {
    SetProtectedInt("num_won_games", value);
}
int Prefs::NumQuestions() {
    return ProtectedInt("num_questions");
}
void Prefs::SetNumQuestions(int value) {
    SetProtectedInt("num_questions", value);
}
int Prefs::NumCorrectAnswers() {
    return ProtectedInt("num_correct_answers");
}
void Prefs::SetNumCorrectAnswers(int value) {
    SetProtectedInt("num_correct_answers", value);
}
int Prefs::WinCoins() {
    return ProtectedInt("win_coins");
}
void Prefs::SetWinCoins(int value) {
    SetProtectedInt("win_coins", value);
}

float Prefs::AverageQuestionsReached() {
    ScopedCipher cipher;
    return CProtectedPrefs::GetFloat("average_questions_reached", 0);
}
void Prefs::SetAverageQuestionsReached(float value) {
    ScopedCipher cipher;
    CProtectedPrefs::SetFloat("average_questions_reached", value);
}

}  // namespace quiz
