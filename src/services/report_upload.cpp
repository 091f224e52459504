/*
 * Turns a report's JSON into an HTTP POST and tracks it until it is answered. IESendReport reads
 * the server settings, builds the request through ReportRequest and hands it to the platform
 * client with a callback that logs the outcome. Ids of unanswered requests sit in pending_: the
 * callback takes its own out, and the destructor cancels what remains.
 */
#include "services/report_upload.h"

#include <algorithm>
#include <memory>

#include "platform/log.h"
#include "platform/settings.h"

namespace quiz {

ReportUpload* ReportUpload::instance = nullptr;

ReportServer ReportServer::FromSettings() {
    ReportServer s;
    s.baseUrl = platform::Setting("reports.baseUrl", "QUIZLADDER_REPORTS_BASE_URL", "");
    s.applicationId = platform::Setting("reports.applicationId", "QUIZLADDER_REPORTS_APPLICATION_ID", "");
    s.masterKey = platform::Setting("reports.masterKey", "QUIZLADDER_REPORTS_MASTER_KEY", "");
    while (!s.baseUrl.empty() && s.baseUrl.back() == '/') s.baseUrl.pop_back();
    return s;
}

platform::HttpRequest ReportRequest(const ReportServer& server, const std::string& json) {
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Post;
    // The path brings its own leading slash, so FromSettings strips those at the end of baseUrl:
    // "host//" becomes "host", giving "host/parse/classes/OrvelloReport".
    request.url = server.baseUrl + "/parse/classes/OrvelloReport";
    request.headers.emplace_back("X-Parse-Application-Id", server.applicationId);
    if (!server.masterKey.empty()) request.headers.emplace_back("X-Parse-Master-Key", server.masterKey);
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = json;
    return request;
}

ReportUpload::ReportUpload() {
    instance = this;
}

ReportUpload::~ReportUpload() {
    // A newer ReportUpload may have taken over `instance`; only the current owner clears it.
    if (instance == this) instance = nullptr;
    if (platform::Http* http = platform::HttpClient()) {
        // The callbacks hold `this`, so requests still pending must not outlive the object.
        for (auto id : pending_) http->Cancel(id);
    }
}

void ReportUpload::IESendReport(const std::string& json) {
    // Read anew for each report, so a changed setting applies from the next one.
    ReportServer server = ReportServer::FromSettings();
    if (server.baseUrl.empty()) {
        platform::LogInfo("report: reports are off (no reports.baseUrl); the report was not sent");
        return;
    }
    platform::Http* http = platform::HttpClient();
    if (http == nullptr) {
        platform::LogError("report: no HTTP client; the report was not sent");
        return;
    }
    // The id is known only after Send returns; the callback never runs inside Send.
    auto id = std::make_shared<platform::HttpRequestId>(0);
    platform::HttpRequest request = ReportRequest(server, json);
    request.connectTimeoutSeconds = connectTimeoutSeconds;
    request.timeoutSeconds = requestTimeoutSeconds;
    *id = http->Send(std::move(request), [this, id](const platform::HttpResponse& response) {
        std::erase(pending_, *id);
        if (!response.ok()) {
            platform::LogError("report: " + response.error);
        } else {
            platform::LogInfo("report: sent (HTTP " + std::to_string(response.status) + ")");
        }
    });
    pending_.push_back(*id);
}

}  // namespace quiz
