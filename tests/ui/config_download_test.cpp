// The configuration download against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/desktop/curl_http.h"
#include "support/local_server.h"
#include "support/ui_fixture.h"
#include "ui/config_controller.h"

namespace quiz {
namespace {

// Differs from the previous configuration in each value the tests read, so a single look tells
// which of the two is in force.
constexpr const char* kGood =
    R"({"adPeriod": 60, "rewardedVideoAmount": [250, 3], "androidPackageID": "fresh"})";
constexpr const char* kPrevious = R"({"adPeriod": 45, "rewardedVideoAmount": [7, 8]})";

// The configuration server: good, empty, garbled and mistyped answers, and one that never comes.
class ConfigServer {
  public:
    // The routes are in place before the server starts. A path without a route, such as "missing",
    // gets the library's own 404.
    ConfigServer() {
        auto& routes = server_.routes;
        routes.Get("/ok/v1/config.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kGood, "text/plain");
        });
        routes.Get("/empty/v1/config.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "text/plain");
        });
        routes.Get("/garbage/v1/config.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>maintenance</html>", "text/html");
        });
        routes.Get("/wrongtype/v1/config.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"adPeriod": "often", "rewardedVideoAmount": [1, 2]})", "text/plain");
        });
        routes.Get("/negative/v1/config.txt", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"adPeriod": 60, "rewardedVideoAmount": [-500, 3]})", "text/plain");
        });
        // The handler blocks until the server is stopped, so the client sees an open connection
        // without an answer, not a refused one.
        routes.Get("/silent/v1/config.txt", [this](const httplib::Request&, httplib::Response& res) {
            server_.HoldUntilStop();
            res.set_content(kGood, "text/plain");
        });
        server_.Start();
    }
    // Gives each case its own root, so "ok" leads to /ok/ and the controller's request ends in
    // v1/config.txt below it.
    std::string Root(const std::string& path) const { return server_.Url("/" + path + "/"); }

  private:
    support::LocalServer server_;
};

class ConfigDownloadTest : public testing::UiTest {
  protected:
    // Both must be in place before a controller is added: it reads the stored text as it is added
    // and sends its request through this client in its first frame.
    ConfigDownloadTest() {
        platform::Services().http = http;
        store->SetString("game_config_v1", kPrevious);
    }
    // The root address is set before the controller is added and the timeout before the frame,
    // since that frame sends the request with both.
    ConfigController& Start(const std::string& path, double timeout = 15) {
        settings->Set("config.rootUrl", server.Root(path));
        auto& config = engine.root().AddChild("Config").Add<ConfigController>();
        config.requestTimeoutSeconds = timeout;
        Frame();  // start: the request goes out
        return config;
    }
    // Frames until the request has ended, as the app's loop would run them. Returns the frames it took.
    int RunUntilDone(ConfigController& config) {
        int frames = 0;
        // A wall-clock limit keeps a request that never ends from hanging the test run. The loop
        // then returns with the request still open, so tests that depend on its end check
        // requesting() themselves.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (config.requesting() && std::chrono::steady_clock::now() < deadline) {
            // The transfer moves on and its result is delivered only as the client is polled, so
            // without this call the loop would run to its deadline.
            http->Poll();
            Frame();
            ++frames;
            // Gives the server's thread time to answer instead of spinning through thousands of
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }

    ConfigServer server;
    std::shared_ptr<platform::desktop::CurlHttp> http = std::make_shared<platform::desktop::CurlHttp>();
};

TEST_F(ConfigDownloadTest, AValidAnswerIsStoredAndTakesEffectAtOnceAndOnTheNextStart) {
    auto& config = Start("ok");
    // While the request is under way the stored configuration is already in force, so the game
    // need not wait for the network.
    EXPECT_EQ(config.config.rewardedVideoAmount, (std::vector<int>{7, 8}));
    EXPECT_TRUE(config.requesting());
    RunUntilDone(config);
    EXPECT_EQ(ConfigController::Config().rewardedVideoAmount, (std::vector<int>{250, 3}));
    EXPECT_EQ(config.config.androidPackageID, "fresh");
    // The answer is stored as the text that came, not written out anew from the parsed values.
    EXPECT_EQ(store->GetString("game_config_v1", ""), kGood);
    EXPECT_EQ(log->Count("Error"), 0);

    // Next start without a connection.
    config.node().Destroy();
    Frame();
    settings->Set("config.rootUrl", "");
    auto& offline = engine.root().AddChild("Config").Add<ConfigController>();
    // Checked before any frame has run: the stored text is read as the component is added, not in
    // its start hook.
    EXPECT_EQ(offline.config.rewardedVideoAmount, (std::vector<int>{250, 3}));
}

TEST_F(ConfigDownloadTest, FailedOrUnusableAnswersLeaveThePreviousConfigurationStoredAndInForce) {
    struct Case {
        const char* path;
        const char* logLine;  // none: nothing logged
    };
    // One bad value rejects the whole answer. "wrongtype" carries the usable amounts 1 and 2, and
    // "negative" a usable adPeriod of 60, yet 7, 8 and 45 stay in force. An empty answer is also
    // refused, but without a log line.
    const Case cases[] = {
        {"empty", nullptr},
        {"missing", "Error: GetDataFromServer - HTTP 404"},
        {"garbage", "Error: GetDataFromServer - invalid configuration: not JSON"},
        {"wrongtype", "Error: GetDataFromServer - invalid configuration: adPeriod is not a whole number"},
        {"negative",
         "Error: GetDataFromServer - invalid configuration: rewardedVideoAmount[0] is -500, not within 0 to "
         "1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The log is shared by all the cases, and each is compared with its full contents.
        log->lines.clear();
        auto& config = Start(c.path);
        RunUntilDone(config);
        EXPECT_FALSE(config.requesting());
        EXPECT_EQ(config.config.rewardedVideoAmount, (std::vector<int>{7, 8}));
        EXPECT_EQ(config.config.adPeriod, 45);
        EXPECT_EQ(store->GetString("game_config_v1", ""), kPrevious);
        if (c.logLine != nullptr) {
            EXPECT_EQ(log->lines, std::vector<std::string>{c.logLine});
        } else {
            EXPECT_TRUE(log->lines.empty());
        }
        // The old controller goes before the next case adds its own; the frame carries out the
        // removal.
        config.node().Destroy();
        Frame();
    }
}

TEST_F(ConfigDownloadTest, AServerThatNeverAnswersDoesNotHoldUpFramesAndTheRequestEndsAtItsTimeout) {
    auto& config = Start("silent", 0.4);
    auto began = std::chrono::steady_clock::now();
    int frames = RunUntilDone(config);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_FALSE(config.requesting());
    // A little under the 0.4 s timeout, because the request went out in Start, before this clock
    // began.
    EXPECT_GE(waited, 0.35);
    // With 2 ms of sleep a pass, 0.4 s allows at most about 200 frames; asking for more than 40
    // leaves room for a machine that needs nearly 10 ms for each.
    EXPECT_GT(frames, 40) << "frames kept coming while the request waited";
    ASSERT_EQ(log->lines.size(), 1u);
    // Only the start of the line and "timed out" are compared, so the rest of the message may
    // change freely.
    EXPECT_EQ(log->lines[0].rfind("Error: GetDataFromServer - ", 0), 0u) << log->lines[0];
    EXPECT_NE(log->lines[0].find("timed out"), std::string::npos) << log->lines[0];
    EXPECT_EQ(config.config.rewardedVideoAmount, (std::vector<int>{7, 8}));
}

TEST_F(ConfigDownloadTest, AControllerThatGoesAwayDropsItsRequest) {
    // Five seconds is far longer than the test takes, so the request cannot end by its own timeout
    // first.
    auto& config = Start("silent", 5);
    EXPECT_EQ(http->pendingCount(), 1u);
    config.node().Destroy();
    Frame();
    EXPECT_EQ(http->pendingCount(), 0u);
    // A poll after the removal would deliver a late result to the destroyed controller; the log
    // shows that none arrives, not even as an error.
    http->Poll();
    EXPECT_TRUE(log->lines.empty());
}

}  // namespace
}  // namespace quiz
