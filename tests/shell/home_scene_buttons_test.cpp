/*
 * Clicks scene and link buttons in a simulated UI, checks which addresses may be opened, and runs
 * the desktop opener against a real child process. The fixture installs a shell that only records,
 * so a click on a link button ends as a string in a vector. Scene loads are recorded the same way,
 * through a loader registered for the review scene. Settings must be in place before the click,
 * because the button's address is built from them. The opener tests bypass the fixture and judge
 * the call by what the started program wrote to disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/desktop/xdg_open_shell.h"
#include "platform/shell.h"
#include "records/protected_prefs.h"
#include "shell/scene_buttons.h"
#include "support/profile_harness.h"
#include "support/ui_fixture.h"
#include "ui/c_utils.h"
#include "ui/ok_dialog.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

struct RecordingShell final : platform::Shell {
    std::vector<std::string> opened;
    bool OpenUrl(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
};

class SceneButtonsTest : public testing::UiTest {
  protected:
    // The members declared further down are already initialised when this body runs, so the shell
    // and the screen can be used here.
    SceneButtonsTest() {
        platform::Services().shell = shell;
        screen.Stretch();
        screen.SetPersistent(true);  // the loads asked for here do not take the buttons away
        // The loader builds nothing and only notes the index, so the number of entries is the
        // number of loads.
        engine.scenes().Register(REVIEW_SCENE, [this](engine::Node&) { loaded.push_back(REVIEW_SCENE); });
    }
    // Each button in a row of its own, so that none covers another.
    template <class T>
    T& Button(std::string name) {
        // The row follows from how many children the screen already has: the first button sits at
        // 0.2, the second at 0.3. From the ninth child on, the row would be at 1.0 or beyond.
        float row = 0.2f + 0.1f * static_cast<float>(screen.children().size());
        auto& button = ui::AddButton(screen, std::move(name), "", {0.5f, row});
        return button.node().Add<T>();
    }
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    engine::Node& screen = engine.root().AddChild("screen");
    std::vector<int> loaded;
};

TEST_F(SceneButtonsTest, GotoSceneButtonLoadsOnClickAndOnItsKeyOnlyWhileNoDialogShows) {
    auto& go = Button<ButtonGotoScene>("goButton");
    go.sceneIndex = REVIEW_SCENE;
    go.useKeyCode = true;
    go.keyCode = "F2";
    Frame();
    Click(go.node());
    EXPECT_EQ(loaded, (std::vector<int>{REVIEW_SCENE}));
    EXPECT_EQ(sounds, (std::vector<testing::Sound>{{SoundButton::Button2, 0.5f}}));

    auto& dialog = ui::BuildOkDialog(screen, DialogType::Settings, "T", "M");
    Frame();
    controller->ShowDialog(&dialog, DialogShow::REPLACE_CURRENT);
    // The click has already caused one load, so a size that stays at 1 shows that this key press
    // was ignored.
    engine.input().QueueKey("F2");
    Frame();
    EXPECT_EQ(loaded.size(), 1u) << "the key is not for the screen while a dialog shows";
    controller->CloseCurrentDialog();
    Advance(0.4);
    engine.input().QueueKey("F2");
    Frame();
    Frame();
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(SceneButtonsTest, LinkButtonsWithoutAnAddressOnlyLogThatTheyHaveNowhereToGo) {
    Button<ButtonMoreGames>("moreGamesButton");
    // The page id alone is not enough to open anything; without the base address in the settings
    // the click ends in a log line.
    Button<ButtonFacebookPage>("socialPageButton").facebookPageID = "quizladder";
    Frame();
    for (auto* name : {"moreGamesButton", "socialPageButton"}) Click(*screen.Find(name));
    EXPECT_TRUE(shell->opened.empty());
    EXPECT_EQ(log->Count("more games: no address set"), 1);
    EXPECT_EQ(log->Count("social page: no address set"), 1);
    // The key is "like_page_" plus the id. It must stay unwritten when no page was opened, or a
    // visit would be remembered that never took place.
    EXPECT_FALSE(CProtectedPrefs::HasKey("like_page_quizladder"));
}

TEST_F(SceneButtonsTest, SocialPageOpensThePageLinkWithTheIdAsOnePathSegmentAndRemembersTheVisit) {
    settings->Set("links.socialPageUrl", "https://social.example/pages/");
    settings->Set("links.moreGamesUrl", "https://apps.example/by/quizladder");
    auto& page = Button<ButtonFacebookPage>("socialPageButton");
    // The id holds characters that would change the meaning of a link. Encoded, the space becomes
    // %20, each slash %2F and the question mark %3F, so ".." cannot climb out of /pages/ and no
    // query begins.
    page.facebookPageID = "quiz ladder/../x?y";
    Button<ButtonMoreGames>("moreGamesButton");
    Frame();
    Click(*screen.Find("socialPageButton"));
    Click(*screen.Find("moreGamesButton"));
    EXPECT_EQ(shell->opened,
              (std::vector<std::string>{"https://social.example/pages/quiz%20ladder%2F..%2Fx%3Fy",
                                        "https://apps.example/by/quizladder"}));
    // The stored key uses the id as it was given, not its encoded form.
    EXPECT_TRUE(CProtectedPrefs::GetBool("like_page_quiz ladder/../x?y", false));
}

TEST_F(SceneButtonsTest, AnAddressTheOpenerCouldMistakeForSomethingElseIsRefused) {
    // A program handed this text as its argument could read it as an option, so the address is
    // refused before it reaches the shell.
    settings->Set("links.moreGamesUrl", "--help");
    Button<ButtonMoreGames>("moreGamesButton");
    Frame();
    Click(*screen.Find("moreGamesButton"));
    EXPECT_TRUE(shell->opened.empty());
    EXPECT_EQ(log->Count("open: refused address"), 1);
}

TEST(OpenableAddress, OnlyPlainWebAndMailAddresses) {
    // Characters such as $ and & pass, since the address never goes through a command interpreter.
    // A scheme with nothing after it fails, as do spaces, line breaks and a leading dash. The
    // scheme is compared case by case, so HTTPS in capitals fails too.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/a?b=1&c=$(x)", true},
        {"http://example.org", true},
        {"mailto:team@example.org?subject=Hi", true},
        {"https://", false},
        {"-https://example.org", false},
        {"--help", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"HTTPS://example.org", false},
        {"", false},
    };
    for (auto [address, ok] : cases) EXPECT_EQ(platform::IsOpenableAddress(address), ok) << address;
}

// The desktop opener with a stand-in program that writes down the arguments it was given.
TEST(XdgOpenShell, PassesTheAddressAsTheOnlyArgumentWithoutACommandInterpreter) {
    support::TempDir dir;
    auto program = dir.path() / "opener";
    auto record = dir.path() / "args.txt";
    {
        // The inner block closes the stream before the program is started. That flushes the text,
        // and Linux refuses to execute a file that is still open for writing.
        std::ofstream script(program);
        // The script prints the argument count and then each argument on its own line. It writes
        // to a ".part" file and renames it at the end, so once the record exists it is complete.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record.string() << ".part\"\nmv \""
               << record.string() << ".part\" \"" << record.string() << "\"\n";
    }
    // A file made by ofstream has no execute permission, and without it the opener could not be
    // started.
    chmod(program.c_str(), 0755);
    // If an interpreter saw this text, the embedded touch command would create the file "ran",
    // whose absence is checked at the end.
    std::string address = "https://example.org/a?b=1&c=$(touch " + (dir.path() / "ran").string() + ");'x'`y`";
    platform::desktop::XdgOpenShell shell(program.string());
    ASSERT_TRUE(shell.OpenUrl(address));
    // The program runs on its own, so the test polls for its record, at most 500 times 10 ms, or
    // about 5 seconds. After that the comparison below fails on empty text.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    std::stringstream args;
    args << in.rdbuf();
    EXPECT_EQ(args.str(), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ran"));
}

TEST(XdgOpenShell, AMissingOpenerIsReportedNotFatal) {
    support::ProfileHarness profile;
    const std::string program = "/nonexistent/quizladder-opener";
    platform::desktop::XdgOpenShell shell(program);
    EXPECT_FALSE(shell.OpenUrl("https://example.org"));
    // The whole list is compared, so a second error line would fail the test as well.
    EXPECT_EQ(profile.log->Errors(),
              std::vector<std::string>{"open: cannot start " + program + ": No such file or directory"});
    EXPECT_FALSE(profile.log->Contains("open: https://example.org")) << "logged as opened";
}

}  // namespace
}  // namespace quiz
