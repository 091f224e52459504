// Analytics events as JSON lines in the profile: the line, its flush, the rotation.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/desktop/jsonl_analytics.h"
#include "platform/registry.h"
#include "support/profile_harness.h"

namespace {

// Checks the analytics writer by logging events to a file in a temporary directory and reading the
// file back. Lines gives the file's lines in order, or an empty list when it cannot be opened, so
// a missing file shows up as no lines. The fixture fixes the clock before a test builds its
// writer, which lets whole lines be compared, timestamp included.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class JsonlAnalyticsTest : public ::testing::Test {
  protected:
    // The reset comes first, as it would otherwise drop the clock just set.
    JsonlAnalyticsTest() {
        platform::ResetServices();
        platform::Services().clock = std::make_shared<platform::ManualClock>(1.8e9, 3600);
    }
    ~JsonlAnalyticsTest() override { platform::ResetServices(); }
    // Must stay above file, whose initializer reads its path.
    support::TempDir dir;
    std::filesystem::path file = dir.path() / "analytics.jsonl";
};

TEST_F(JsonlAnalyticsTest, OneFlushedLinePerEventWithNameParametersAndUtcTime) {
    platform::desktop::JsonlAnalytics analytics(file);
    analytics.LogEvent("New_Game", {{"language", std::string("English")}});
    // Read while the writer is still open: every line is on disk at once.
    analytics.LogEvent("MCEnabled_English", {{"is_enabled", true}, {"n", std::int64_t{3}}, {"q", "\"\n"}});
    // An event without parameters still writes an empty object, so a reader finds the same three
    // fields in each line.
    analytics.LogEvent("SelectLanguage_Greek", {});
    EXPECT_EQ(
        Lines(file),
        (std::vector<std::string>{
            R"({"name":"New_Game","parameters":{"language":"English"},"time":"2027-01-15T08:00:00Z"})",
            R"({"name":"MCEnabled_English","parameters":{"is_enabled":true,"n":3,"q":"\"\n"},"time":"2027-01-15T08:00:00Z"})",
            R"({"name":"SelectLanguage_Greek","parameters":{},"time":"2027-01-15T08:00:00Z"})"}));
}

TEST_F(JsonlAnalyticsTest, AFullFileMovesAsideAndANewOneBegins) {
    { std::ofstream(file) << "{\"name\":\"earlier run\"}\n"; }
    // A Question_English line takes 94 bytes with its newline, so three fit in 300 and ten events
    // (940 bytes) force more than one move aside.
    const std::uintmax_t limit = 300;
    platform::desktop::JsonlAnalytics analytics(file, limit);
    for (int i = 0; i < 10; ++i)
        analytics.LogEvent("Question_English", {{"current_question", std::int64_t{i}}});
    auto current = Lines(file);
    auto older = Lines(dir.path() / "analytics.jsonl.1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_LE(std::filesystem::file_size(file), limit);
    // Nothing lost but what a second rotation replaced; the newest event is last in the current file.
    EXPECT_EQ(nlohmann::json::parse(current.back())["parameters"]["current_question"], 9);
    for (auto& line : current) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

}  // namespace
