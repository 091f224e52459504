#pragma once
// Posts question reports to the report server, one request each, never retried. Requests still under
// way when the component goes (the player leaves the play screen) are abandoned.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "platform/http.h"

namespace quiz {

// Where reports go and how they are signed; all empty by default. Read from the settings
// "reports.baseUrl", "reports.applicationId", "reports.masterKey" (environment QUIZLADDER_REPORTS_BASE_URL,
// QUIZLADDER_REPORTS_APPLICATION_ID, QUIZLADDER_REPORTS_MASTER_KEY).
struct ReportServer {
    std::string baseUrl;
    std::string applicationId;
    // Sent only when set: an installed game must not carry the server's admin key.
    std::string masterKey;
    static ReportServer FromSettings();
};

// The request for one report's JSON.
platform::HttpRequest ReportRequest(const ReportServer& server, const std::string& json);

class ReportUpload : public engine::Behaviour {
  public:
    static ReportUpload* instance;
    ReportUpload();
    ~ReportUpload() override;
    // Sends `json`; with no base address configured the report is only logged as not sent.
    void IESendReport(const std::string& json);
    std::size_t pending() const { return pending_.size(); }
    // As for the configuration download.
    double connectTimeoutSeconds = 5;
    double requestTimeoutSeconds = 15;

  private:
    std::vector<platform::HttpRequestId> pending_;
};

}  // namespace quiz
