#pragma once
// What the host says for a question and for each answer, in order, with its pauses. Everything is
// queued in the speech plugin; nothing waits for speech.
//
//   question  each clause spoken ("," ":" "." end a clause; 50 ms between clauses), a gap "..." read as
//             the language's word for it with 20 ms around it (or a 150 ms pause), then 250 ms
//   answer    its letter ("A" … "D"; in Vietnamese "A", "Bê", "Xê", "Đê"), the answer, then 250 ms
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "voice/speech_bridge.h"
#include "voice/voice_data.h"

namespace quiz {

class ReadingScript {
  public:
    // Pauses, in milliseconds.
    static constexpr std::int64_t kAfterQuestion = 250;
    static constexpr std::int64_t kAfterAnswer = 250;
    static constexpr std::int64_t kBetweenClauses = 50;
    static constexpr std::int64_t kAroundGapWord = 20;
    static constexpr std::int64_t kGap = 150;

    explicit ReadingScript(SpeechBridge& speech) : speech_(speech) {}

    // What the host says at a "..." in each language; empty: a plain pause.
    std::array<std::string, VoiceData::kLanguages> threeDots;

    // Stops what is being said, then queues the question.
    void ReadQuestion(std::string_view question);
    // Queues one answer with its letter, unless its button is not `shown`.
    void ReadAnswer(int index, std::string_view answer, bool shown);
    void ReadAndRest(std::string_view text);
    void Read3Dots();
    void StopSpeaking() { speech_.StopSpeaking(); }

    // The letter of answer `index` (0–3) as the host says it.
    static std::string_view Letter(int index, bool vietnamese);

  private:
    SpeechBridge& speech_;
};

}  // namespace quiz
