// Question reports: the record, the dialog's rules through the play screen, and the upload against a
// real HTTP server on 127.0.0.1 (answers, errors, a server that is down or too slow).
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/desktop/curl_http.h"
#include "services/report_data.h"
#include "services/report_dialog.h"
#include "services/report_upload.h"
#include "support/local_server.h"
#include "support/play_harness.h"
#include "support/ui_fixture.h"
#include "ui/phrases.h"

namespace quiz {
namespace {

// Follows a question report from its record to the server. ReportData is built from a question and
// a choice and turned into JSON, and ReportRequest wraps that JSON in a POST. The dialog tests
// click through the play screen with an Http that records requests, to see which choices lead to
// one. The upload tests use curl against a local server and judge the result by what the server
// received and what was logged. Both read the server's address and keys from the profile settings,
// so these must be set before a report is sent.
Question Q(int num, int index, int correct) {
    return {"Who?", "Ann", "Bo", "Cy", "Di", correct, num, index};
}

TEST(ReportData, FieldsFromTheQuestionAndTheChoice) {
    struct Case {
        int correct, selected;
        std::string other, our, your;
    };
    // The two numbers count differently: correct starts at 1 and selected at 0, so {2, 2} gives
    // "B" for ours and "C" for the player's. A correct of 7 falls to "D", and selected 4 takes the
    // typed text instead of a letter.
    for (const Case& c : std::vector<Case>{{2, 2, "", "B", "C"},
                                           {1, 0, "", "A", "A"},
                                           {3, 1, "", "C", "B"},
                                           {4, 3, "", "D", "D"},
                                           {7, 4, "typed", "D", "typed"}}) {
        ReportData r = ReportData::Make(Q(3, 41, c.correct), "English", c.selected, c.other);
        // The id joins the language, the question number 3 and the index 41, in that order.
        EXPECT_EQ(r.questionID, "English_3_41");
        EXPECT_EQ(r.language, "English");
        EXPECT_EQ(r.questionNumber, 3);
        EXPECT_EQ(r.questionBody, "Who?\nAnn\nBo\nCy\nDi\n");
        EXPECT_EQ(r.ourAnswer, c.our) << c.correct;
        EXPECT_EQ(r.yourAnswer, c.your) << c.selected;
    }
}

TEST(ReportData, JsonIsCompactInFieldOrderAndEscaped) {
    // The two escaped bytes are the UTF-8 form of α. It must come out as it is, while quotes, the
    // newline and the backslash are escaped.
    ReportData r = ReportData::Make(Q(7, 12, 2), "Greek", 4, "say \"\xCE\xB1\"\nback\\slash");
    // In these raw literals \n is a backslash and an n, as JSON writes it, and the three pieces
    // join into one string.
    EXPECT_EQ(r.ToJson(), R"({"questionID":"Greek_7_12","language":"Greek","questionNumber":7,)"
                          R"("questionBody":"Who?\nAnn\nBo\nCy\nDi\n","ourAnswer":"B",)"
                          R"("yourAnswer":"say \"α\"\nback\\slash"})");
}

TEST(ReportRequest, TheMasterKeyGoesOnlyWhenSet) {
    ReportServer server{"http://127.0.0.1:9", "app", ""};
    auto request = ReportRequest(server, "{}");
    EXPECT_EQ(request.method, platform::HttpRequest::Method::Post);
    EXPECT_EQ(request.url, "http://127.0.0.1:9/parse/classes/OrvelloReport");
    using H = std::vector<std::pair<std::string, std::string>>;
    // Vectors are compared, so the order of the headers matters too: the master key goes between
    // the other two.
    EXPECT_EQ(request.headers, (H{{"X-Parse-Application-Id", "app"}, {"Content-Type", "application/json"}}));
    server.masterKey = "secret";
    EXPECT_EQ(ReportRequest(server, "{}").headers, (H{{"X-Parse-Application-Id", "app"},
                                                      {"X-Parse-Master-Key", "secret"},
                                                      {"Content-Type", "application/json"}}));
}

// Records what would be posted; answers nothing.
struct RecordingHttp final : platform::Http {
    // The callback is dropped, so an upload sent through this never hears of an end; the dialog
    // must not wait for one before it closes.
    std::vector<platform::HttpRequest> sent;
    platform::HttpRequestId Send(platform::HttpRequest request, Callback) override {
        sent.push_back(std::move(request));
        // Ids start at 1, as the request is added before the size is taken.
        return sent.size();
    }
    void Cancel(platform::HttpRequestId) override {}
};

class ReportDialogFlow : public ::testing::Test {
  protected:
    // The recorder and the settings go in before the game opens. The address ends in a slash on
    // purpose: the URL expected further down has a single one before "parse".
    ReportDialogFlow() {
        platform::Services().http = http;
        game.profile.settings->Set("reports.baseUrl", "http://127.0.0.1:9/");
        game.profile.settings->Set("reports.applicationId", "app-id");
        game.Open();
        game.ToAnswering();
    }
    // Needs a question waiting for its answer, which the constructor has arranged. The caller gets
    // the live dialog, so its fields can be checked between clicks.
    ReportDialog& Open() {
        game.Click("reportQuestionButton");
        game.Settle();
        return game.Dialog<ReportDialog>(DialogType::Report);
    }
    support::PlayHarness game;
    std::shared_ptr<RecordingHttp> http = std::make_shared<RecordingHttp>();
};

TEST_F(ReportDialogFlow, RefusesWithoutAChoiceAndSendsNothingForTheOfficialAnswer) {
    ReportDialog& dialog = Open();
    ASSERT_TRUE(game.Showing(DialogType::Report));
    // Choices count from 0, so reportChoice2 carries the third answer.
    EXPECT_EQ(game.TextOf("reportChoice2/Label"), game.game().question.answerThree);
    game.Click("sendReportButton");
    game.Settle();
    EXPECT_TRUE(game.Showing(DialogType::Report));
    // -1 stands for no choice made; sending in that state leaves the dialog open.
    EXPECT_EQ(dialog.selectedIndex, -1);

    // Choosing the answer the game already holds as right leaves nothing to correct: the dialog
    // closes and thanks the player, but no request goes out.
    game.Click("reportChoice" + std::to_string(game.RightIndex()));
    game.Click("sendReportButton");
    game.Settle();
    EXPECT_FALSE(game.Showing(DialogType::Report));
    EXPECT_TRUE(http->sent.empty());
    EXPECT_EQ(game.TextOf("Toast/Background/Message"), Translate("Thankyou"));
}

TEST_F(ReportDialogFlow, TheTypedAnswerIsSentOnlyWithTheFifthChoice) {
    ReportDialog& dialog = Open();
    game.Click("reportChoice4");
    EXPECT_TRUE(dialog.inputField->interactable());
    game.driver.Type("It's \"Zoë\"");
    game.Click("reportChoice0");
    EXPECT_FALSE(dialog.inputField->interactable());
    // With another choice selected the field takes no keys, yet it keeps the text typed before.
    game.driver.Type(" ignored");
    EXPECT_EQ(dialog.inputField->text(), "It's \"Zoë\"");

    // Back on the fifth with the text still there: it is what goes out.
    game.Click("reportChoice4");
    game.Click("sendReportButton");
    game.Settle();
    ASSERT_EQ(http->sent.size(), 1u);
    const auto& request = http->sent[0];
    EXPECT_EQ(request.url, "http://127.0.0.1:9/parse/classes/OrvelloReport");
    for (auto& [name, value] : request.headers) EXPECT_NE(name, "X-Parse-Master-Key");
    auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body["yourAnswer"], "It's \"Zoë\"");
    EXPECT_EQ(body["questionNumber"], 1);
    EXPECT_EQ(body["questionID"], "English_1_" + std::to_string(game.game().question.questionIndex));

    // An empty fifth choice is refused; reopening starts afresh.
    Open();
    // The reference from the first opening is still used, so this checks that the same dialog
    // object was cleared.
    EXPECT_EQ(dialog.selectedIndex, -1);
    EXPECT_EQ(dialog.inputField->text(), "");
    game.Click("reportChoice4");
    game.Click("sendReportButton");
    game.Settle();
    EXPECT_TRUE(game.Showing(DialogType::Report));
    // Still the one request from before: the refused report added none.
    EXPECT_EQ(http->sent.size(), 1u);
}

TEST_F(ReportDialogFlow, WithNoServerThePlayerIsStillThankedAndTheLogSaysReportsAreOff) {
    // Cleared after the game has opened, so the address has to be read when the report is sent.
    game.profile.settings->Set("reports.baseUrl", "");
    Open();
    game.Click("reportChoice" + std::to_string(game.WrongIndex()));
    game.Click("sendReportButton");
    game.Settle();
    EXPECT_FALSE(game.Showing(DialogType::Report));
    EXPECT_TRUE(http->sent.empty());
    EXPECT_TRUE(game.profile.log->Contains("reports are off"));
}

// The upload through curl against a real server.
class ReportUploadTest : public testing::UiTest {
  protected:
    // The routes are set up before the server starts. Each has its own prefix, so a test picks the
    // server's behaviour through the base address alone: 201, 500, or no answer until the server
    // stops.
    ReportUploadTest() {
        platform::Services().http = http;
        auto& routes = server.routes;
        routes.Post("/ok/parse/classes/OrvelloReport",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        // The handler runs on a server thread while the test reads received on its
                        // own, so both sides take the lock.
                        std::lock_guard lock(mutex);
                        received = req;
                        res.status = 201;
                        res.set_content(R"({"objectId":"x"})", "application/json");
                    });
        routes.Post("/fail/parse/classes/OrvelloReport",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        routes.Post("/slow/parse/classes/OrvelloReport",
                    [this](const httplib::Request&, httplib::Response&) { server.HoldUntilStop(); });
        server.Start();
        upload = &engine.root().AddChild("Upload").Add<ReportUpload>();
        // Short, so that the slow route ends in a timeout well within the time Finish allows.
        upload->requestTimeoutSeconds = 0.5;
    }
    // Polls until the upload has finished (or a few seconds of real time have passed).
    void Finish() {
        // At most 500 rounds of 0.01 s, about 5 seconds. Poll is called here because no frames run
        // during the loop to do it.
        for (int i = 0; i < 500 && upload->pending() > 0; ++i) {
            http->Wait(0.01);
            http->Poll();
        }
        // A failed ASSERT leaves this function only; Send and the test that called it carry on.
        ASSERT_EQ(upload->pending(), 0u);
    }
    // Writes all three settings each time, so a key from an earlier call does not linger: without
    // the argument it is emptied.
    void Send(const std::string& base, const std::string& key = "") {
        settings->Set("reports.baseUrl", base);
        settings->Set("reports.applicationId", "the-app-id");
        settings->Set("reports.masterKey", key);
        upload->IESendReport(R"({"questionID":"English_1_0"})");
        Finish();
    }
    // Searches for the exact values that Send and the tests use, so a test with another key has to
    // add it here.
    void ExpectNoSecretLogged() {
        for (auto& line : log->lines) {
            EXPECT_EQ(line.find("the-app-id"), std::string::npos) << line;
            EXPECT_EQ(line.find("k3y"), std::string::npos) << line;
        }
    }

    support::LocalServer server;
    std::shared_ptr<platform::desktop::CurlHttp> http = std::make_shared<platform::desktop::CurlHttp>();
    ReportUpload* upload = nullptr;
    std::mutex mutex;
    httplib::Request received;
};

TEST_F(ReportUploadTest, PostsTheJsonWithTheHeadersAndTheKeyOnlyWhenSet) {
    Send(server.Url("/ok"));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(received.body, R"({"questionID":"English_1_0"})");
        EXPECT_EQ(received.get_header_value("X-Parse-Application-Id"), "the-app-id");
        EXPECT_EQ(received.get_header_value("Content-Type"), "application/json");
        EXPECT_FALSE(received.has_header("X-Parse-Master-Key"));
    }
    Send(server.Url("/ok"), "k3y");
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(received.get_header_value("X-Parse-Master-Key"), "k3y");
    }
    // One line for each of the two uploads, with and without the key.
    EXPECT_EQ(log->Count("report: sent (HTTP 201)"), 2);
    ExpectNoSecretLogged();
}

TEST_F(ReportUploadTest, FailuresAreLoggedOnly) {
    struct Case {
        std::string base;
        std::string logged;
    };
    // A port nobody listens on: bind one, then let it go.
    int freePort = 0;
    {
        httplib::Server probe;
        freePort = probe.bind_to_any_port("127.0.0.1");
    }
    for (const Case& c : std::vector<Case>{{server.Url("/fail"), "HTTP 500"},
                                           {"http://127.0.0.1:" + std::to_string(freePort), "report: "},
                                           {server.Url("/slow"), "report: "}}) {
        // Emptied for each case, so that the counts below belong to this upload alone.
        log->lines.clear();
        Send(c.base, "k3y");
        // One line per failure. The refused connection and the timeout are matched by prefix only,
        // as their wording is not fixed here.
        EXPECT_EQ(log->Count(c.logged), 1) << c.base;
        EXPECT_EQ(log->Count("report: sent"), 0) << c.base;
    }
    ExpectNoSecretLogged();
}

TEST_F(ReportUploadTest, ARequestStillUnderWayIsAbandonedWithItsScreen) {
    settings->Set("reports.baseUrl", server.Url("/slow"));
    // Far longer than the test runs, so a timeout cannot be what clears the request.
    upload->requestTimeoutSeconds = 30;
    upload->IESendReport("{}");
    EXPECT_EQ(http->pendingCount(), 1u);
    upload->node().Destroy();
    // The frame lets the destruction take effect; after it curl must have no request left, though
    // the server has not answered.
    Frame();
    EXPECT_EQ(http->pendingCount(), 0u);
}

}  // namespace
}  // namespace quiz
