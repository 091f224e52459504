// The settings file is one flat object of texts, numbers and booleans; anything else is refused whole, and
// a variable of the environment wins over the file.
#include "platform/desktop/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/desktop/process_environment.h"
#include "platform/registry.h"
#include "support/profile_harness.h"

namespace platform::desktop {
namespace {

using Values = std::map<std::string, std::string>;

// Numbers keep the spelling they have in the file: -1.5e3 is not rewritten, and
// 18446744073709551615, the largest unsigned 64-bit value, loses no digit as it would in a double.
// A null takes away the value set earlier under the same key, so "gone" has no entry.
TEST(SettingsText, AFlatObjectGivesItsValuesAsText) {
    std::string why;
    auto values = ParseSettingsText(
        R"({"store.salt": 42, "config.rootUrl": "https://example.test/", "x": true, "y": -1.5e3,)"
        R"( "big": 18446744073709551615, "gone": "a", "gone": null})",
        &why);
    ASSERT_TRUE(values) << why;
    EXPECT_EQ(*values, (Values{{"store.salt", "42"},
                               {"config.rootUrl", "https://example.test/"},
                               {"x", "true"},
                               {"y", "-1.5e3"},
                               {"big", "18446744073709551615"}}));
    // An empty object is a valid file with no settings: an empty map, not nullopt.
    EXPECT_EQ(ParseSettingsText("{}", &why), Values{});
}

TEST(SettingsText, AnythingButAFlatObjectOfScalarsIsRefusedWhole) {
    struct Case {
        std::string text;
        const char* why;
    };
    // 200,000 nested brackets could use up the stack of a parser that calls itself for each level.
    // The refusal must still name the outermost key.
    const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    for (const auto& c :
         {Case{R"({"a": "x", "b": {"c": 1}})", "the value of \"b\" is an object"},
          Case{R"({"a": [1, 2]})", "the value of \"a\" is an array"},
          // Repeated, the last value would win, but a file holding an object anywhere is no flat object.
          Case{R"({"a": {"b": 1}, "a": "x"})", "the value of \"a\" is an object"},
          Case{deep, "the value of \"a\" is an array"}, Case{std::string(200000, '['), "it is an array"},
          Case{R"(["a"])", "it is an array"}, Case{R"("text")", "it is not an object"},
          Case{"7", "it is not an object"}, Case{"", "it is not JSON"},
          Case{R"({"a": "x")", "it is not JSON"}, Case{"{\"a\": \"x\"} {}", "it is not JSON"}}) {
        std::string why;
        // Only the first 40 characters go into a failure message, as the deep case is 400,000
        // long.
        EXPECT_EQ(ParseSettingsText(c.text, &why), std::nullopt) << c.text.substr(0, 40);
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text.substr(0, 40) << ": " << why;
    }
}

// Installs a capturing log for the length of each test. The log member is initialised before the
// constructor's body runs, so it exists when it is handed to the registry, and the destructor
// resets the registry so that a later test does not write to it.
class SettingsFileTest : public ::testing::Test {
  protected:
    SettingsFileTest() { platform::Services().log = log; }
    ~SettingsFileTest() override { platform::ResetServices(); }
    std::filesystem::path file() const { return dir.path() / "settings.json"; }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the loader reads it. A second call replaces the file.
    void Write(const std::string& text) const { std::ofstream(file()) << text; }

    support::TempDir dir;
    std::shared_ptr<support::CapturedLog> log = std::make_shared<support::CapturedLog>();
    Settings settings;
};

TEST_F(SettingsFileTest, AMissingFileSetsNothingAndSaysNothing) {
    LoadSettingsFile(file(), settings);
    EXPECT_EQ(settings.Get("config.versionAPI", nullptr, "v1"), "v1");
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(SettingsFileTest, AFileThatIsNotAFlatObjectIsRefusedWithOneLineAndTheDefaultsHold) {
    std::filesystem::create_directories(dir.path() / "folder");
    // Opening a pipe for reading blocks until a writer comes, so the loader has to look at the
    // file's type first or this test would hang.
    ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        std::string text;
        const char* why;
    };
    // The first file also holds a good "v2", which must not be taken over. The second is a valid
    // flat object whose quotes, key and braces put it 9 bytes over the limit, so its size alone
    // can refuse it.
    for (const auto& c : {Case{file(), R"({"config.versionAPI": "v2", "nested": {"a": 1}})", "is an object"},
                          Case{file(), "{\"a\": \"" + std::string(kSettingsFileMaxBytes, 'x') + "\"}",
                               "larger than 65536 bytes"},
                          Case{dir.path() / "folder", "", "not a regular file"},
                          Case{dir.path() / "pipe", "", "not a regular file"}}) {
        // An empty text marks a path that is a folder or a pipe, where nothing is to be written.
        if (!c.text.empty()) Write(c.text);
        // The captured lines pile up over the loop; without this the count of one would fail from
        // the second case on.
        log->lines.clear();
        LoadSettingsFile(c.file, settings);
        EXPECT_EQ(settings.Get("config.versionAPI", nullptr, "v1"), "v1") << c.file;
        ASSERT_EQ(log->lines.size(), 1u) << c.file;
        EXPECT_NE(log->Errors().at(0).find(c.why), std::string::npos) << log->Errors().at(0);
        EXPECT_NE(log->Errors().at(0).find("the defaults are"), std::string::npos);
    }
}

TEST_F(SettingsFileTest, TheEnvironmentWinsOverTheFileAndTheFileOverTheDefault) {
    Write(R"({"config.versionAPI": "v2", "config.rootUrl": "https://file.test/"})");
    LoadSettingsFile(file(), settings);
    EXPECT_TRUE(log->lines.empty());
    setenv("QUIZLADDER_TEST_ROOT_URL", "https://env.test/", 1);
    EXPECT_EQ(settings.Get("config.rootUrl", "QUIZLADDER_TEST_ROOT_URL", ""), "https://file.test/")
        << "no environment is installed: nothing is read from the process";
    // The settings are not loaded again: Get looks for the environment when it is called, so the
    // same object now answers differently.
    platform::Services().environment = std::make_shared<ProcessEnvironment>();
    EXPECT_EQ(settings.Get("config.rootUrl", "QUIZLADDER_TEST_ROOT_URL", ""), "https://env.test/");
    EXPECT_EQ(settings.Get("config.versionAPI", "QUIZLADDER_TEST_UNSET_VERSION", "v1"), "v2");
    EXPECT_EQ(settings.Get("links.moreGamesUrl", "QUIZLADDER_TEST_UNSET_VERSION", "none"), "none");
    // The variable belongs to the whole process and would stay set for tests that run later.
    unsetenv("QUIZLADDER_TEST_ROOT_URL");
}

}  // namespace
}  // namespace platform::desktop
