#pragma once
// The lifetime record: the end-of-game update of the counters and the figures the statistics dialog shows.
#include <string>

namespace quiz {

struct StatisticFigures {
    std::string numGamesTxt;        // games started, plain digits
    std::string numWinTxt;          // "Wins" filled with the games counted as won
    std::string numQuestTxt;        // questions shown
    std::string numCorrectQuesTxt;  // "CorrectAnswer" filled with the right answers
    std::string moneyTxt;           // coins won, plain digits without separators
    std::string winRateTxt;         // "33%"
    std::string correctRateTxt;
    std::string reachedQuestTxt;  // "5.0/15"
    float winrateProgress = 0;
    float correctProgress = 0;
    float reachedQuestProgress = 0;
};

class Statistics {
  public:
    // At the end of a game or when it is left: `question` is the number of the question being played, 1 on
    // the first, 16 after the fifteenth was answered right. Above 5 the game counts as won; the running
    // mean of the question reached takes it in (NumGames already counts this game).
    static void UpdateStatisticBeforeLeaveGame(int question);
    // Read from the counters each time; a rate with nothing to divide by shows 0% and an empty bar.
    static StatisticFigures Figures();
};

}  // namespace quiz
