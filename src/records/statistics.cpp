#include "records/statistics.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/localization.h"
#include "platform/store.h"
#include "platform/text_format.h"
#include "records/prefs.h"

namespace quiz {
namespace {

// trunc(part × 100 / whole) in single precision, then "%".
std::string RateText(int part, int whole) {
    if (whole == 0) return "0%";
    float rate = static_cast<float>(part) * 100.0f / static_cast<float>(whole);
    // Widened before the conversion: hand-edited counters may give a rate far past 100.
    return std::to_string(static_cast<std::int64_t>(std::trunc(rate))) + "%";
}

float Ratio(float part, float whole) {
    return whole == 0 ? 0 : part / whole;
}

// The "0.0" format: the value's shortest decimal form (the digits that name this float, "2.35" for the
// float just below 2.35) rounded to one place with halves away from zero, so 2.25 reads "2.3" and 2.35
// "2.4". Rounding the binary value instead gives "2.2" (halves to even) and "2.3" (just below the half).
std::string OneDecimal(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string digits(buffer, result.ptr);
    if (!std::isfinite(value)) return digits;
    bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.erase(0, 1);
    auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // The value in tenths, as decimal digits, then rounded on the next digit.
    std::string tenths = whole + (fraction.empty() ? '0' : fraction[0]);
    if (fraction.size() > 1 && fraction[1] >= '5') {
        std::size_t i = tenths.size();
        while (i > 0 && tenths[i - 1] == '9') tenths[--i] = '0';
        if (i == 0) {
            tenths.insert(tenths.begin(), '1');
        } else {
            ++tenths[i - 1];
        }
    }
    if (tenths.size() < 2) tenths.insert(tenths.begin(), '0');
    std::string out = tenths.substr(0, tenths.size() - 1) + "." + tenths.back();
    bool zero = tenths.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? "-" + out : out;
}

}  // namespace

void Statistics::UpdateStatisticBeforeLeaveGame(int question) {
    // One transaction: another copy of the game on the profile cannot count a game in between.
    platform::Atomically([question] {
        if (question > 5) Prefs::SetNumWonGames(Prefs::NumWonGames() + 1);
        int n = Prefs::NumGames();
        if (n < 2) {
            Prefs::SetAverageQuestionsReached(static_cast<float>(question));
        } else {
            float old = Prefs::AverageQuestionsReached();
            Prefs::SetAverageQuestionsReached(
                (old * static_cast<float>(n - 1) + static_cast<float>(question)) / static_cast<float>(n));
        }
    });
}

StatisticFigures Statistics::Figures() {
    int games = Prefs::NumGames();
    int won = Prefs::NumWonGames();
    int questions = Prefs::NumQuestions();
    int correct = Prefs::NumCorrectAnswers();
    float average = Prefs::AverageQuestionsReached();
    StatisticFigures f;
    f.numGamesTxt = std::to_string(games);
    f.numWinTxt = platform::FormatText(platform::Translate("Wins"), {std::to_string(won)});
    f.numQuestTxt = std::to_string(questions);
    f.numCorrectQuesTxt =
        platform::FormatText(platform::Translate("CorrectAnswer"), {std::to_string(correct)});
    f.moneyTxt = std::to_string(Prefs::WinCoins());
    f.winRateTxt = RateText(won, games);
    f.winrateProgress = Ratio(static_cast<float>(won), static_cast<float>(games));
    f.correctRateTxt = RateText(correct, questions);
    f.correctProgress = Ratio(static_cast<float>(correct), static_cast<float>(questions));
    f.reachedQuestTxt = OneDecimal(average) + "/15";
    f.reachedQuestProgress = average / 15;
    return f;
}

}  // namespace quiz
