/*
 * Turns a question or an answer into a run of Speak and AddSilence calls on the bridge.
 * ReadQuestion cuts its text at the gaps and passes the pieces to ReadAndRest, which cuts them
 * again at clause marks, while Read3Dots fills each gap. ReadQuestion stops speech first whereas
 * ReadAnswer only adds, so a question has to be read before its answers.
 */
#include "voice/reading_script.h"

#include <algorithm>

#include "platform/trim.h"
#include "records/prefs.h"

namespace quiz {
namespace {

// `text` without every `c` at its start and its end.
std::string_view StripEnds(std::string_view text, char c) {
    std::size_t first = text.find_first_not_of(c);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(c) - first + 1);
}

}  // namespace

std::string_view ReadingScript::Letter(int index, bool vietnamese) {
    static constexpr std::array<std::string_view, 4> kLetters = {"A", "B", "C", "D"};
    static constexpr std::array<std::string_view, 4> kVietnamese = {"A", "Bê", "Xê", "Đê"};
    auto i = static_cast<std::size_t>(std::clamp(index, 0, 3));
    return vietnamese ? kVietnamese[i] : kLetters[i];
}

void ReadingScript::ReadQuestion(std::string_view question) {
    StopSpeaking();
    std::string_view text = StripEnds(question, '?');
    // Segments between gaps, empty ones kept: a question that opens with a gap starts with it.
    std::size_t start = 0;
    // Gaps are cut out before clauses, because ReadAndRest would take "..." for three clause ends.
    // "The sky is ... today?" gives "The sky is", the gap, "today", then the closing pause.
    for (;;) {
        std::size_t gap = text.find("...", start);
        std::string_view segment =
            text.substr(start, gap == std::string_view::npos ? std::string_view::npos : gap - start);
        if (!segment.empty()) ReadAndRest(segment);
        if (gap == std::string_view::npos) break;
        Read3Dots();
        start = gap + 3;
    }
    speech_.AddSilence(kAfterQuestion);
}

void ReadingScript::ReadAndRest(std::string_view text) {
    text = platform::Trim(text);
    std::size_t start = 0;
    // "Red, blue." speaks "Red", rests, speaks "blue", rests, and ends on the empty tail, which is
    // not spoken.
    for (;;) {
        std::size_t end = text.find_first_of(",:.", start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!part.empty()) speech_.Speak(platform::Trim(part));
        if (end == std::string_view::npos) break;
        speech_.AddSilence(kBetweenClauses);
        start = end + 1;
    }
}

void ReadingScript::Read3Dots() {
    int index = std::clamp(Prefs::LanguageIndex(), 0, VoiceData::kLanguages - 1);
    const std::string& word = threeDots[static_cast<std::size_t>(index)];
    if (word.empty()) {
        speech_.AddSilence(kGap);
        return;
    }
    speech_.AddSilence(kAroundGapWord);
    speech_.Speak(word);
    speech_.AddSilence(kAroundGapWord);
}

void ReadingScript::ReadAnswer(int index, std::string_view answer, bool shown) {
    // Letter clamps its index, so without this check a wrong index would be read as "A" or "D".
    if (!shown || index < 0 || index > 3) return;
    std::string_view letter = Letter(index, Prefs::GetLanguage() == "Vietnamese");
    speech_.Speak(letter);
    speech_.Speak(StripEnds(answer, '.'));
    speech_.AddSilence(kAfterAnswer);
}

}  // namespace quiz
