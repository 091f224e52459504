/*
 * Reads and writes the player's settings, language choice and running counters in the preferences
 * store. Plain settings go straight to the store, while the counters pass through CProtectedPrefs
 * with a ScopedCipher held around each access. Voice and review data are keyed by language index,
 * so changing the language switches to another set of values. New totals of right answers and wins
 * are also reported to their leaderboards. CheckEnciphered counts the stored protected values that
 * can still be decoded, and StartAfresh removes the others once a copy of the profile is kept.
 */
#include "records/prefs.h"

#include "platform/log.h"
#include "platform/saturate.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "platform/system_language.h"
#include "records/leaderboard_controller.h"
#include "records/protected_prefs.h"

namespace quiz {
namespace {
constexpr std::string_view kRelaxedTimerKey = "game.relaxedTimer";

// The cipher object has to exist before the access and lives to the end of the function, as in
// each direct use of CProtectedPrefs here.
int ProtectedInt(std::string_view key) {
    ScopedCipher cipher;
    return CProtectedPrefs::GetInt(key, 0);
}

void SetProtectedInt(std::string_view key, int value) {
    ScopedCipher cipher;
    CProtectedPrefs::SetInt(key, value);
}

// Read, add and write as one transaction; the closure may run again later, so it holds its own copies.
int AddProtectedInt(std::string_view key, int n) {
    platform::Atomically([k = std::string(key), n] {
        ScopedCipher cipher;
        CProtectedPrefs::SetInt(k, platform::SaturatingAdd(CProtectedPrefs::GetInt(k, 0), n));
    });
    // Read back after the transaction, so callers get the new total and not the amount added.
    return ProtectedInt(key);
}

// The index goes in as stored, without a range check, so even one outside the language table has
// keys of its own.
std::string PerLanguage(std::string_view prefix) {
    return std::string(prefix) + std::to_string(Prefs::LanguageIndex());
}

}  // namespace

int Prefs::LanguageIndex() {
    // The device language is only a default and is not stored, so it is looked up again on each
    // call until a language is chosen.
    return platform::PrefsStore().GetInt("current_language", GetSystemLanguage());
}
// GameState's question caches are left as they are: whoever changes the language must also call
// GameState::Clear, or rungs already loaded keep the old language's questions.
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
    // The whole code must match: "pt" gives 9, while a code with a region added would end at 1,
    // English.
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

// The match is exact and case-sensitive; an unknown name gives English, as an index outside the
// table does in the opposite direction.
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
    // The key is the one SetVoiceName builds through PerLanguage. Index -1 reads "voice_name_-1"
    // and falls back to the English voice.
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
bool Prefs::RelaxedTimer() {
    auto& store = platform::PrefsStore();
    // A stored choice wins, even when it is off; the setting counts only until SetRelaxedTimer has
    // been called once.
    if (store.HasKey(kRelaxedTimerKey)) return store.GetInt(kRelaxedTimerKey, 0) == 1;
    std::string setting = platform::Setting(kRelaxedTimerKey, "QUIZLADDER_RELAXED_TIMER", "false");
    return setting == "true" || setting == "1";
}
void Prefs::SetRelaxedTimer(bool on) {
    platform::PrefsStore().SetInt(kRelaxedTimerKey, on ? 1 : 0);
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
// Replaces the total. To count up, use AddNumRightAnswers: a separate read and set is not one
// transaction and could lose a change made in between.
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

// Stored as a float, unlike the counters, which is why EncipheredReadable has its own branch for
// this key.
float Prefs::AverageQuestionsReached() {
    ScopedCipher cipher;
    return CProtectedPrefs::GetFloat("average_questions_reached", 0);
}
void Prefs::SetAverageQuestionsReached(float value) {
    ScopedCipher cipher;
    CProtectedPrefs::SetFloat("average_questions_reached", value);
}

// The report goes out after the transaction, not from its closure, which may run again and would
// then post twice. What is posted is the new total, not n.
void Prefs::AddNumRightAnswers(int n) {
    LeaderboardController::ReportScore(AddProtectedInt("num_rightanswers", n),
                                       LeaderboardController::TOP_EXPERTS);
}
void Prefs::AddNumWins(int n) {
    LeaderboardController::ReportScore(AddProtectedInt("num_wins", n), LeaderboardController::TOP_WINNERS);
}
void Prefs::AddNumGames(int n) {
    AddProtectedInt("num_games", n);
}
void Prefs::AddNumWonGames(int n) {
    AddProtectedInt("num_won_games", n);
}
void Prefs::AddNumQuestions(int n) {
    AddProtectedInt("num_questions", n);
}
void Prefs::AddNumCorrectAnswers(int n) {
    AddProtectedInt("num_correct_answers", n);
}
void Prefs::AddWinCoins(int n) {
    AddProtectedInt("win_coins", n);
}

// A stored value reads under the salts in force when no default shows through: a value that cannot be
// decoded reads as whichever default is asked for.
bool Prefs::EncipheredReadable(std::string_view key) {
    ScopedCipher cipher;
    if (key == "average_questions_reached")
        return !(CProtectedPrefs::GetFloat(key, 0) == 0 && CProtectedPrefs::GetFloat(key, 1) == 1);
    // Two defaults are needed to tell a real 0 from an unreadable value: a stored 0 answers 0 and
    // 0, a stored 1 answers 1 and 1, and only an unreadable value answers 0 and 1.
    return !(CProtectedPrefs::GetInt(key, 0) == 0 && CProtectedPrefs::GetInt(key, 1) == 1);
}

Prefs::EncipheredCheck Prefs::CheckEnciphered() {
    EncipheredCheck check;
    for (std::string_view key : ENCIPHERED_KEYS) {
        // An absent key also answers with each default and would pass for unreadable, so it is
        // skipped before the test.
        if (!platform::PrefsStore().HasKey(key)) continue;
        ++check.stored;
        if (EncipheredReadable(key)) {
            ++check.readable;
        } else {
            platform::LogError("protected store: " + std::string(key) +
                               " cannot be read with the salts in force");
        }
    }
    return check;
}

std::string Prefs::StartAfresh() {
    // The copy must come before the first deletion. An empty name means none was kept, and it is
    // returned with the store untouched so the caller can tell.
    std::string copy = platform::PrefsStore().KeepCopy("other-salts");
    if (copy.empty()) {
        platform::LogError("start afresh: no copy of the profile could be kept, so nothing is deleted");
        return copy;
    }
    int dropped = 0;
    for (std::string_view key : ENCIPHERED_KEYS) {
        // Only values that fail the test are deleted; readable counters keep their totals, and the
        // deleted ones start again from 0.
        if (platform::PrefsStore().HasKey(key) && !EncipheredReadable(key)) {
            platform::PrefsStore().DeleteKey(key);
            ++dropped;
        }
    }
    platform::LogInfo("start afresh: " + std::to_string(dropped) +
                      " values written with other salts were set aside; the profile as it was is kept as " +
                      copy);
    return copy;
}

}  // namespace quiz
