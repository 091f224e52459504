#pragma once
// The game's names for its stored settings and counters. Plain members use the platform store; the
// counters go through the protected store with the cipher on for the one call. Reads of absent keys give
// the defaults and never write.
#include <array>
#include <string>
#include <string_view>

namespace quiz {

class Prefs {
  public:
    static constexpr int LANGUAGE_COUNT = 12;
    // By language index; they also name the question folders, draw-order keys and analytics suffixes.
    static constexpr std::array<std::string_view, LANGUAGE_COUNT> LANGUAGES = {
        "Arabic",  "English", "French",     "German",     "Hungarian", "Italian",
        "Russian", "Spanish", "Vietnamese", "Portuguese", "Romanian",  "Hindi"};
    // The speech voice used per language until the player picks one; Arabic has none.
    static constexpr std::array<std::string_view, LANGUAGE_COUNT> DEFAUT_VOICES = {
        "",
        "en-us-x-sfg#male_1-local",
        "fr-fr-x-vlf#male_1-local",
        "de-de-x-nfh#male_1-local",
        "hu-HU-language",
        "it-it-x-kda#male_1-local",
        "ru-ru-x-dfc#male_1-local",
        "es-es-x-ana#male_1-local",
        "vi-vn-x-vid-local",
        "pt-br-x-afs#male_1-local",
        "ro-ro-x-vfv-local",
        "hi-in-x-cfn#male_1-local"};

    // "current_language"; without one, the device's language (not written back).
    static int LanguageIndex();
    static void SetLanguageIndex(int index);
    static bool IsChooseLanguage();
    // The device language as a language index; languages without questions, and Hindi, give English.
    static int GetSystemLanguage();
    static std::string GetLanguage();
    // "English" for an index outside the table.
    static std::string GetLanguage(int index);
    // The index of an exact name, else 1 (English).
    static int GetLanguage(std::string_view name);

    // Per current language: "voice_name_<lang>" (default DEFAUT_VOICES), "voice_displayname_<lang>",
    // "review_questions_<lang>".
    static std::string VoiceName();
    static void SetVoiceName(std::string_view name);
    static std::string VoiceDisplayName();
    static void SetVoiceDisplayName(std::string_view name);
    static std::string ReviewQuestions();
    static void SetReviewQuestions(std::string_view json);

    // "mc_enabled": on only when the stored value is 1.
    static bool MCEnabled();
    static void SetMCEnabled(bool enabled);
    // "game.relaxedTimer": each question's countdown is twice as long. Off unless the player (or the
    // setting of the same name) turned it on.
    static bool RelaxedTimer();
    static void SetRelaxedTimer(bool on);
    static int BackgroundIndex();
    static void SetBackgroundIndex(int index);

    // Every enciphered key: the counters below and the wallet's balances.
    static constexpr std::array<std::string_view, 10> ENCIPHERED_KEYS = {"num_rightanswers",
                                                                         "num_correct_answers",
                                                                         "num_wins",
                                                                         "num_games",
                                                                         "num_won_games",
                                                                         "num_questions",
                                                                         "win_coins",
                                                                         "average_questions_reached",
                                                                         "coin",
                                                                         "ruby"};
    struct EncipheredCheck {
        int stored = 0;    // enciphered keys present in the profile
        int readable = 0;  // of those, the ones the salts in force decode
        // Values exist and not one of them reads: they were written with other salts.
        bool OtherSalts() const { return stored > 0 && readable == 0; }
    };
    static EncipheredCheck CheckEnciphered();
    // A stored enciphered value that the salts in force decode.
    static bool EncipheredReadable(std::string_view key);
    // Starting afresh after other salts: keeps a copy of the profile beside it, then deletes the
    // enciphered values that the salts in force cannot read (the plain settings stay). Returns the copy's
    // path; empty, with nothing deleted, when no copy could be kept.
    static std::string StartAfresh();

    // Protected counters. Setting the first two also reports the new value to its leaderboard. The Add
    // operations read, add (saturating) and write in one transaction of the store, so two copies of the
    // game on one profile add up; they report like the setters.
    static int NumRightAnswers();
    static void SetNumRightAnswers(int value);
    static int NumWins();
    static void SetNumWins(int value);
    static int NumGames();
    static void SetNumGames(int value);
    static int NumWonGames();
    static void SetNumWonGames(int value);
    static int NumQuestions();
    static void SetNumQuestions(int value);
    static int NumCorrectAnswers();
    static void SetNumCorrectAnswers(int value);
    static int WinCoins();
    static void SetWinCoins(int value);
    static float AverageQuestionsReached();
    static void SetAverageQuestionsReached(float value);

    static void AddNumRightAnswers(int n);
    static void AddNumWins(int n);
    static void AddNumGames(int n);
    static void AddNumWonGames(int n);
    static void AddNumQuestions(int n);
    static void AddNumCorrectAnswers(int n);
    static void AddWinCoins(int n);
};

}  // namespace quiz
