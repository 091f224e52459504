// The host on the play screen, as the game drives it: what is queued for each question and when, where
// speech stops, the voice dialog and the host-voice switch.
#include <gtest/gtest.h>

#include "support/play_harness.h"
#include "voice/voice_button.h"

namespace quiz {
namespace {

using Said = std::vector<std::string>;
using support::PlayHarness;

// The plugin's calls since the last look, in short: texts, "250ms", "stop".
Said Take(support::RecordingSpeech& speech) {
    // Keeps only the three kinds of call the tests compare; others, such as "init", are dropped
    // without a trace, so a test that cares about them reads speech.calls itself.
    Said out;
    for (const std::string& call : speech.calls) {
        // rfind with position 0 can only match at the start, so this is a prefix test.
        if (call.rfind("speak(", 0) == 0) {
            // The prefix has 6 characters and the spoken text runs to the first '|'. In
            // "speak(Hello|en-us-a-m1|..." the bar is at 11, so 11 - 6 = 5 characters, "Hello",
            // are kept. A text holding a '|' itself would be cut there.
            out.push_back(call.substr(6, call.find('|') - 6));
        } else if (call.rfind("silence(", 0) == 0) {
            // 9 is the 8 characters of "silence(" plus the closing bracket: "silence(250)" has 12
            // characters, which leaves 3, "250".
            out.push_back(call.substr(8, call.size() - 9) + "ms");
        } else if (call == "stop") {
            out.push_back(call);
        }
    }
    // Emptied so that the next look sees only later calls. Tests also call Take just to throw away
    // what came before the step under test.
    speech.calls.clear();
    return out;
}

// Gives three entries per answer, from the given one through D, not just that one: Answers(2) is
// C, "Answer 3", 250ms, D, "Answer 4", 250ms.
Said Answers(int from = 0) {
    Said out;
    const char* letters[] = {"A", "B", "C", "D"};
    for (int i = from; i < 4; ++i) {
        out.insert(out.end(), {letters[i], "Answer " + std::to_string(i + 1), "250ms"});
    }
    return out;
}

TEST(HostOnThePlayScreen, EachQuestionIsQueuedWhenItAppearsAndEachAnswerWhenItsButtonShows) {
    PlayHarness game;
    game.Open();
    // Read from the raw calls before the first Take, which would drop "init" and clear the list.
    EXPECT_EQ(game.speech->calls.front(), "init") << "the plugin starts with the screen";
    game.WaitForRung(1);
    game.ClickRung(1);
    // The extra millionth of a second carries the clock just past the half-second mark, so
    // rounding cannot leave a step due at that moment undone.
    game.Advance(0.5 + 1e-6);
    ASSERT_TRUE(game.game().hostVoice.speech.canSpeak) << "the voices were loaded a second after the start";
    EXPECT_EQ(Prefs::VoiceName(), "en-us-a-m1") << "the first installed voice of the language";
    const std::string asked = game.game().question.question;
    // Dropping the last character gives the expected text only for a question of one clause ending
    // in a question mark. A comma would split it into more entries, and a full stop would add a
    // 50ms pause.
    EXPECT_EQ(Take(*game.speech), (Said{"stop", asked.substr(0, asked.size() - 1), "250ms"}));
    for (int i = 0; i < 4; ++i) {
        // The first answer is awaited for a full second after the question, the later ones for 0.6
        // s each. Every look must find exactly one answer, so a button that came early or late
        // would fail two rounds.
        game.Advance(i == 0 ? 1.0 : 0.6);
        Said answer = Answers(i);
        // Answers(i) runs on to D; the first three entries are the letter, text and pause of
        // answer i alone.
        answer.resize(3);
        EXPECT_EQ(Take(*game.speech), answer) << "answer " << i;
    }

    // The next question stops what is left of this one first.
    game.Advance(0.6);
    game.AnswerRight();
    // Throws away the calls made while answering, so that the stop found below belongs to the new
    // question.
    Take(*game.speech);
    game.ClickRung(2);
    game.Advance(0.5 + 1e-6);
    EXPECT_EQ(Take(*game.speech).front(), "stop");
    EXPECT_NE(game.game().question.question, asked);
}

// Every case starts a game of its own, since most of the actions end or change the question the
// next case would need.
TEST(HostOnThePlayScreen, SpeechStopsWhereverThePlayerMovesOn) {
    struct Case {
        const char* what;
        std::function<void(PlayHarness&)> act;
    };
    const Case cases[] = {
        {"an answer is chosen", [](PlayHarness& g) { g.Answer(g.RightIndex()); }},
        {"the back key", [](PlayHarness& g) { g.Back(); }},
        {"the audience", [](PlayHarness& g) { g.Click("supportAudience"); }},
        {"a new question", [](PlayHarness& g) { g.Click("supportNewQuestion"); }},
        {"an expert", [](PlayHarness& g) { g.Click("supportExpert"); }},
        {"the app goes to the background", [](PlayHarness& g) { g.driver.Pause(); }},
        {"the continue offer",
         [](PlayHarness& g) {
             g.Answer(g.WrongIndex());
             // Whatever the wrong answer itself brought about is thrown away here, so only a stop
             // made during the following two seconds can satisfy this case.
             Take(*g.speech);
             g.Advance(2.0 + 1e-6);
         }},
        {"the game given up after a wrong answer with two answers left",
         [](PlayHarness& g) {
             // Set by hand instead of using 50:50, so the case reaches the state of two answers
             // left without any other help being spent.
             g.game().remainAnswerCount = 2;
             g.Answer(g.WrongIndex());
             Take(*g.speech);
             g.Advance(1.0 + 1e-6);
         }},
    };
    for (const Case& c : cases) {
        PlayHarness game;
        game.Open();
        game.ToAnswering();
        // The question and answers queued on the way here also bring a stop, which would make
        // every case pass if it stayed in the list.
        Take(*game.speech);
        c.act(game);
        Said said = Take(*game.speech);
        // The stop may stand anywhere in the list, because some actions can queue new speech
        // around it.
        EXPECT_NE(std::find(said.begin(), said.end(), "stop"), said.end()) << c.what;
    }
}

TEST(HostOnThePlayScreen, FiftyFiftyIsNoStopAndAReadingAfterItHasOnlyTheTwoAnswersLeft) {
    PlayHarness game;
    game.Open();
    game.ToAnswering();
    Take(*game.speech);
    game.Click("support5050");
    // Nothing at all may reach the plugin, so the reading under way goes on undisturbed.
    EXPECT_EQ(Take(*game.speech), Said{});
    game.Advance(0.3 + 1e-6);
    game.game().ReadAll();
    Said said = Take(*game.speech);
    const char* letters[] = {"A", "B", "C", "D"};
    // The question's text is copied from what was said, so this test checks only the shape of the
    // reading and its answers. The size check keeps a too short list from being read past its end
    // and lets the comparison below report it.
    Said expected{"stop", said.size() > 1 ? said[1] : "", "250ms"};
    for (int i = 0; i < 4; ++i) {
        // A removed answer's button is no longer found. The others keep the letter and number of
        // their place: if B and D are left, they are read as "B", "Answer 2" and "D", "Answer 4".
        if (game.Find("answerButtons" + std::to_string(i)) == nullptr) continue;
        expected.insert(expected.end(), {letters[i], "Answer " + std::to_string(i + 1), "250ms"});
    }
    // Three entries for the question and three for each of two answers. Without this check, the
    // loop above would accept a 50:50 that had removed nothing.
    EXPECT_EQ(expected.size(), 3u + 6u);
    EXPECT_EQ(said, expected);
}

TEST(HostOnThePlayScreen, TheVoiceButtonOpensTheListAndAChoiceReadsTheQuestionAgainInThatVoice) {
    PlayHarness game;
    game.Open();
    game.ToAnswering();
    game.Click("voiceIcon");
    game.Settle();
    ASSERT_TRUE(game.Showing(DialogType::SelectVoice));
    EXPECT_NE(game.Find("voiceButton1"), nullptr);
    EXPECT_EQ(game.Find("voiceButton2"), nullptr) << "the fake has two English voices";
    EXPECT_EQ(game.TextOf("voiceButton0"), "Voice 0");
    // The reading from before the choice is thrown away, so what follows comes from the click on
    // the voice.
    Take(*game.speech);

    game.Click("voiceButton1");
    EXPECT_EQ(Prefs::VoiceName(), "en-us-a-f1");
    const std::string asked = game.game().question.question;
    Said again{"stop", asked.substr(0, asked.size() - 1), "250ms"};
    for (const std::string& s : Answers()) again.push_back(s);
    // Copied before Take clears the list, because the short form leaves out the voice that the
    // last check needs.
    std::vector<std::string> calls = game.speech->calls;
    EXPECT_EQ(Take(*game.speech), again);
    // Entry 0 is the stop and entry 1 the question. The bars on both sides make the check cover
    // the whole voice name, followed by its first two fields.
    EXPECT_NE(calls[1].find("|en-us-a-f1|en|us|"), std::string::npos) << calls[1];

    game.Click("SelectVoice/frameSelectVoice/closeButton");
    game.Settle();
    EXPECT_FALSE(game.Showing(DialogType::SelectVoice));
    ASSERT_EQ(game.analytics->Count("Voice_English"), 1);
    EXPECT_EQ(game.analytics->Count("MCEnabled_English"), 0) << "the switch was not touched";
}

TEST(HostOnThePlayScreen, TheHostSwitchSilencesTheHostAndSwitchedOnReadsAgain) {
    PlayHarness game;
    game.Open();
    game.ToAnswering();
    EXPECT_EQ(game.game().mcImage->sprite(), "play_host_on");
    game.Click("voiceIcon");
    game.Settle();
    Take(*game.speech);

    game.Click("mcToggle");
    EXPECT_FALSE(Prefs::MCEnabled());
    // The click changes the preference at once, while the plugin hears of it only after a short
    // delay; the next step moves 0.05 s on and finds the stop.
    EXPECT_EQ(Take(*game.speech), Said{}) << "nothing before the switch has stored its state";
    game.Advance(0.05 + 1e-6);
    EXPECT_EQ(Take(*game.speech), Said{"stop"});
    EXPECT_EQ(game.game().mcImage->sprite(), "play_host_off");

    game.Click("mcToggle");
    game.Advance(0.05 + 1e-6);
    Said said = Take(*game.speech);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "stop");
    // 3 entries for a question of one clause and 4 times 3 for the answers, so the reading starts
    // from the beginning and not from where it was silenced.
    EXPECT_EQ(said.size(), 3u + 12u) << "the question and its four answers";

    game.Click("mcToggle");  // off again, and the dialog closed
    game.Click("SelectVoice/frameSelectVoice/closeButton");
    game.Settle();
    // Three flips of the switch, off, on and off, are reported as one event that carries the final
    // state.
    ASSERT_EQ(game.analytics->Count("MCEnabled_English"), 1);
    for (const auto& event : game.analytics->events) {
        if (event.name == "MCEnabled_English") {
            EXPECT_EQ(event.params, (platform::AnalyticsParams{{"is_enabled", false}}));
        }
    }
}

TEST(HostOnThePlayScreen, BackFromTheBackgroundTheListIsRebuiltOnlyWhenTheEngineChanged) {
    PlayHarness game;
    game.Open();
    // Long enough for the voices to be loaded, which happens a second after the start.
    game.Advance(1.1);
    ASSERT_TRUE(game.game().hostVoice.speech.canSpeak);
    // Counts the entries in the list, not the number of builds; a rebuild shows only when the
    // plugin's voices differ.
    auto builds = [&] { return game.game().hostVoice.catalogue.Entries().size(); };
    ASSERT_EQ(builds(), 2u);

    game.speech->calls.clear();
    game.driver.Pause();
    game.driver.Resume();
    game.Advance(0.3);
    // Compared raw and in full, as Take would hide the "init".
    EXPECT_EQ(game.speech->calls, (std::vector<std::string>{"stop", "init"}))
        << "silent in the background, the plugin starts again on the way back";
    EXPECT_EQ(builds(), 2u);

    // Adds a third English voice to what the plugin reports, as if one had been installed while
    // the player was away.
    game.speech->voiceNames += "|en-us-a-f7";
    game.driver.Pause();
    game.driver.Resume();
    game.Advance(0.1);
    EXPECT_EQ(builds(), 2u) << "the check comes 0.2 s after the return";
    // 0.3 s after the return in all, past the moment of the check.
    game.Advance(0.2);
    EXPECT_EQ(builds(), 3u);
}

}  // namespace
}  // namespace quiz
