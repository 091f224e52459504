// The curl client against a real HTTP server on 127.0.0.1.
#include "platform/desktop/curl_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "support/local_server.h"

namespace platform::desktop {
namespace {

class CurlHttpTest : public ::testing::Test {
  protected:
    CurlHttpTest() {
        server.routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'x'), "text/plain");
        });
        server.routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Report-Key") + ":" + req.body, "text/plain");
        });
        // The routes are registered before the server starts, so its thread does not look them up
        // while they are being added.
        server.Start();
    }
    std::string Url(const char* path) const { return server.Url(path); }
    // Polls as the app's frames would until every request has been reported.
    void PollUntilIdle() {
        // The deadline turns a request that never finishes into a failed assertion in the test
        // instead of an endless loop.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            http.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Members are destroyed in reverse order, so the client goes first, while the server it may
    // still be connected to is up.
    support::LocalServer server;
    CurlHttp http;
};

TEST_F(CurlHttpTest, PostsItsBodyAndHeadersAndReportsFromAPollNeverFromSend) {
    std::optional<HttpResponse> got;
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = Url("/echo");
    request.headers = {{"X-Report-Key", "k1"}, {"Content-Type", "application/json"}};
    request.body = R"({"questionNum":3})";
    // The callback writes to a local by reference, so the local has to outlive the polling that
    // runs it. The check right after Send proves that the report was not made from inside the
    // call.
    http.Send(request, [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got);
    PollUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok()) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, R"(k1:{"questionNum":3})");
}

TEST_F(CurlHttpTest, AnAnswerOverTheBodyCapIsAnError) {
    std::optional<HttpResponse> got;
    HttpRequest request;
    request.url = Url("/big");
    // The route answers with 1000 bytes, ten times this cap. The caller gets an error and an empty
    // body, not the first 100 bytes.
    request.maxBodyBytes = 100;
    http.Send(request, [&](const HttpResponse& r) { got = r; });
    PollUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, "response larger than 100 bytes");
    EXPECT_TRUE(got->body.empty());
}

TEST_F(CurlHttpTest, ACancelledRequestNeverReportsAndABadAddressReportsAnError) {
    int reports = 0;
    HttpRequest request;
    request.url = Url("/big");
    auto id = http.Send(request, [&](const HttpResponse&) { ++reports; });
    // Cancelling before the first poll leaves no chance for a report to slip out. The polling
    // below then gives a wrongly kept callback time to show itself.
    http.Cancel(id);
    std::optional<HttpResponse> bad;
    // A scheme other than HTTP fails through the callback like other errors. Status stays 0
    // because no HTTP answer exists.
    request.url = "ftp://127.0.0.1/file";
    http.Send(request, [&](const HttpResponse& r) { bad = r; });
    PollUntilIdle();
    EXPECT_EQ(reports, 0);
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->ok());
    EXPECT_EQ(bad->status, 0);
}

}  // namespace
}  // namespace platform::desktop
