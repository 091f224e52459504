/*
 * Feeds scripts to RunScript as text and checks its return status, its output, its single error
 * line and the time that passed on the engine and on the device clock. Each run gets a fresh
 * Fixture with a small node tree, whose half alpha, quoted label, inactive twin and partly filled
 * ring are there for the dump test. The last test drives HeadlessDriver directly, with a coroutine
 * that notes when it wakes.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/headless.h"
#include "engine/engine.h"
#include "platform/clock.h"

namespace app {
namespace {

struct Fixture {
    engine::Engine engine;
    platform::ManualClock clock{1000};
    // The driver is built from the engine and the clock, so both must be declared, and thus
    // constructed, before it.
    HeadlessDriver driver{engine, &clock};
    engine::Button* button = nullptr;
    int clicks = 0;
    Fixture() {
        auto& panel = engine.root().AddChild("panel");
        panel.SetSize({800, 800});
        panel.Add<engine::CanvasGroup>().SetAlpha(0.5f);
        auto& ok = panel.AddChild("okButton");
        ok.SetSize({300, 100});
        ok.Add<engine::Image>("button_gold", engine::Color::Hex(0xF5C542));
        button = &ok.Add<engine::Button>();
        button->AddListener([this] { ++clicks; });
        auto& label = ok.AddChild("label");
        label.Add<engine::Text>("Say \"hi\"\\");
        auto& hidden = panel.AddChild("okButton");  // a second, inactive node of the same name
        hidden.SetActive(false);
        auto& ring = panel.AddChild("ring");
        ring.SetPosition({0, 300});
        auto& image = ring.Add<engine::Image>();
        image.SetFillMethod(engine::FillMethod::Radial);
        image.SetFillAmount(0.25f);
    }
    int Run(const std::string& script, std::string* output = nullptr, std::string* errors = nullptr) {
        std::istringstream in(script);
        std::ostringstream out, err;
        int status = RunScript(in, out, err, driver, {});
        if (output) *output = out.str();
        if (errors) *errors = err.str();
        return status;
    }
};

TEST(Script, DumpListsActiveNodesWithTextButtonImageFillAndAlpha) {
    Fixture f;
    std::string out;
    ASSERT_EQ(f.Run("dump panel\n", &out), 0);
    // The leading number is the depth below the dumped node. The inactive second okButton has no
    // line, and the label's quotes and backslash come out with a backslash in front.
    EXPECT_EQ(out,
              "0 panel alpha 0.50\n"
              "1 okButton button on image button_gold #F5C542FF\n"
              "2 label \"Say \\\"hi\\\"\\\\\"\n"
              "1 ring image - #FFFFFFFF fill 0.25\n");
}

TEST(Script, ClickGoesThroughThePointerAndExpectComparesText) {
    Fixture f;
    std::string out;
    // The wanted text is the rest of the line as it stands, with no escapes, unlike in the dump.
    EXPECT_EQ(
        f.Run("click okButton\nexpect panel/okButton/label Say \"hi\"\\\nabsent panel/nothing\necho done\n",
              &out),
        0);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(out, "done\n");
}

TEST(Script, ErrorsPrintOneLineAndStopWithStatusOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"frobnicate\necho no\n", "line 1: unknown command 'frobnicate'"},
        {"echo a\nclick nothing\n", "line 2: click: no active node 'nothing'"},
        {"expect okButton Nope\n", "expect failed: okButton: wanted \"Nope\""},
        {"absent okButton\n", "absent failed: 'okButton' is shown"},
        {"wait soon\n", "wait: expected seconds"},
        {"wait -1\n", "wait: expected seconds"},
        {"wait 1e300\n", "line 1: wait: at most 86400 seconds at a time, got '1e300'"},
        {"wait 86400.5\n", "wait: at most 86400 seconds"},
    };
    for (auto& [script, message] : cases) {
        Fixture f;
        std::string out, err;
        EXPECT_EQ(f.Run(script, &out, &err), 1) << script;
        EXPECT_NE(err.find(message), std::string::npos) << err;
        // The only newline must be the last character. An empty err would pass this too, npos
        // being equal to 0 - 1, but the message check above catches it.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        // The first case echoes "no" after its bad command, and that line must not run.
        EXPECT_EQ(out.find("no"), std::string::npos);
    }
}

TEST(Script, QuitStopsReadingAndWaitMovesGameTimeAndTheDeviceClock) {
    Fixture f;
    std::string out;
    EXPECT_EQ(f.Run("wait 2.5\nquit\necho never\n", &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_NEAR(f.engine.time(), 2.5, 1e-9);
    EXPECT_NEAR(f.clock.NowUnixSeconds(), 1002.5, 1e-9);
}

TEST(Script, WhilePausedWaitMovesOnlyTheDeviceClock) {
    Fixture f;
    // Device clock: 1000 + 10 + 5 - 2 + 1 = 1014; game time gets only the 1 second after resume.
    EXPECT_EQ(f.Run("pause\nwait 10\nclock 5\nclock -2\nresume\nwait 1\n"), 0);
    EXPECT_NEAR(f.engine.time(), 1, 1e-9);
    EXPECT_NEAR(f.clock.NowUnixSeconds(), 1014, 1e-9) << "the clock can be set back";
}

struct Ticker : engine::Behaviour {
    std::vector<double> at;
    engine::Task Tick() {
        for (int i = 0; i < 5; ++i) {
            co_await engine::Wait(0.1);
            at.push_back(engine::Engine::Get().time());
        }
    }
};

TEST(Headless, StepsLandExactlyOnDueTimesAndSkipIdleStretches) {
    Fixture f;
    auto& ticker = f.engine.root().AddChild("ticker").Add<Ticker>();
    ticker.StartTask(ticker.Tick());
    std::uint64_t before = f.engine.frame();
    f.driver.Advance(10);
    ASSERT_EQ(ticker.at.size(), 5u);
    // Each wait starts when the one before it ends, so a late wake-up would also delay the later
    // ones; the times wanted are 0.1 to 0.5.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(ticker.at[i], 0.1 * (i + 1), 1e-9);
    // Five ticks and thirty idle thirds of a second, not six hundred frames.
    EXPECT_LT(f.engine.frame() - before, 45u);
}

}  // namespace
}  // namespace app
