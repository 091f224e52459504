// What the host says for a question and its answers, with every pause, in the order it is queued.
#include "voice/reading_script.h"

#include <gtest/gtest.h>

#include "voice/voice_data.h"
#include "voice_fixture.h"

namespace quiz {
namespace {

using Said = std::vector<std::string>;

class ReadingScriptTest : public testing::VoiceTest {
  protected:
    ReadingScriptTest() {
        bridge.canSpeak = true;
        script.threeDots = VoiceData().threeDots;
    }
    ReadingScript script{bridge};
};

Said Join(std::initializer_list<Said> parts) {
    Said out;
    for (const Said& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A question with clauses, a decimal number and a gap, then answer C ending in a full stop.
TEST_F(ReadingScriptTest, AQuestionIsReadClauseByClauseAroundItsGapThenEachAnswerWithItsLetter) {
    struct Case {
        int language;
        const char* voice;
        Said gap;
        Said letters;
    };
    const Case cases[] = {
        {1, "en-us-a-m1", {"20ms", "blank", "20ms"}, {"A", "B", "C", "D"}},
        {8, "vi-vn-a-f2", {"20ms", "ba chấm", "20ms"}, {"A", "Bê", "Xê", "Đê"}},
        {2, "fr-fr-a-m1", {"150ms"}, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        plugin->calls.clear();
        Prefs::SetLanguageIndex(c.language);
        Prefs::SetVoiceName(c.voice);
        script.ReadQuestion(
            "??Apollo 11 landed in 1969, after a flight of 3.5 days: the crew ... the Moon.?");
        for (int i = 0; i < 4; ++i) script.ReadAnswer(i, i == 2 ? "..Buzz Aldrin." : "Answer", true);
        Said expected = Join({{"stop", "Apollo 11 landed in 1969", "50ms", "after a flight of 3", "50ms",
                               "5 days", "50ms", "the crew"},
                              c.gap,
                              {"the Moon", "50ms", "250ms"},
                              {c.letters[0], "Answer", "250ms", c.letters[1], "Answer", "250ms"},
                              {c.letters[2], "Buzz Aldrin", "250ms", c.letters[3], "Answer", "250ms"}});
        EXPECT_EQ(Calls(), expected) << Prefs::GetLanguage();
    }
    // Every text goes with the whole stored voice name, its first two fields and the language's rate.
    EXPECT_EQ(plugin->calls[1], "speak(Apollo 11 landed in 1969|fr-fr-a-m1|fr|fr|1|q)");
}

TEST_F(ReadingScriptTest, GapsAtTheStartNoGapsAndQuestionMarksOnly) {
    struct Case {
        const char* question;
        Said said;
    };
    const Case cases[] = {
        {"...is the largest planet?", {"stop", "20ms", "blank", "20ms", "is the largest planet", "250ms"}},
        {"What is 3.5 doubled?", {"stop", "What is 3", "50ms", "5 doubled", "250ms"}},
        {"Pick one.", {"stop", "Pick one", "50ms", "250ms"}},
        {"A ... or a ...?", {"stop", "A", "20ms", "blank", "20ms", "or a", "20ms", "blank", "20ms", "250ms"}},
        {"???", {"stop", "250ms"}},
        {"", {"stop", "250ms"}},
    };
    for (const Case& c : cases) {
        plugin->calls.clear();
        script.ReadQuestion(c.question);
        EXPECT_EQ(Calls(), c.said) << c.question;
    }
}

TEST_F(ReadingScriptTest, AnAnswerWhoseButtonIsNotShownIsNotRead) {
    script.ReadAnswer(0, "Gone", false);
    script.ReadAnswer(1, "Here", true);
    EXPECT_EQ(Calls(), (Said{"B", "Here", "250ms"}));
}

// Speech off in any of three ways: the pauses and the stops still reach the plugin, no text does.
TEST_F(ReadingScriptTest, WithSpeechOffOnlyThePausesAndTheStopReachThePlugin) {
    struct Case {
        const char* why;
        bool canSpeak;
        bool mcEnabled;
        const char* voice;
    };
    const Case cases[] = {
        {"no voice built yet", false, true, "en-us-a-m1"},
        {"host voice switched off", true, false, "en-us-a-m1"},
        {"a voice name of one field", true, true, "english"},
    };
    for (const Case& c : cases) {
        plugin->calls.clear();
        bridge.canSpeak = c.canSpeak;
        Prefs::SetMCEnabled(c.mcEnabled);
        Prefs::SetVoiceName(c.voice);
        script.ReadQuestion("One, two");
        script.ReadAnswer(0, "Three", true);
        EXPECT_EQ(Calls(), (Said{"stop", "50ms", "250ms", "250ms"})) << c.why;
    }
}

}  // namespace
}  // namespace quiz
