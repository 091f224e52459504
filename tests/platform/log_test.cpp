// Log lines: text from outside cannot end a line or forge one, and the log file is rotated.
#include "platform/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/desktop/file_log.h"
#include "platform/registry.h"
#include "support/profile_harness.h"

namespace platform {
namespace {

// Binary mode keeps the bytes as written, so newlines can be counted exactly. A file that cannot
// be opened gives an empty text, not a failure.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogText, ControlCharactersAndBackslashesAreEscaped) {
    using namespace std::string_literals;
    EXPECT_EQ(EscapeLogText("plain text, ünïcode"), "plain text, ünïcode");
    EXPECT_EQ(EscapeLogText("a\nerror: forged"), "a\\nerror: forged");
    EXPECT_EQ(EscapeLogText("a\r\tb"), "a\\r\\tb");
    // The s suffix gives the literal its full length; as a plain C string it would end at the NUL
    // and the rest would go untested.
    EXPECT_EQ(EscapeLogText("nul\0after"s), "nul\\x00after");
    EXPECT_EQ(EscapeLogText("\x1b[31m\x7f"), "\\x1B[31m\\x7F");
    EXPECT_EQ(EscapeLogText("C:\\n"), "C:\\\\n") << "a backslash in the text cannot pass for an escape";
}

TEST(LogText, EveryLoggedLineIsOneLineInTheFile) {
    support::TempDir dir;
    auto file = dir.path() / "quizladder.log";
    Services().log = std::make_shared<desktop::FileLog>(file, false);
    using namespace std::string_literals;
    LogError("Phrase x\n2026-01-01T00:00:00Z error: forged\0hidden"s);
    LogInfo("next");
    // No reference to the log is kept here, so the reset lets go of it before the file is read.
    ResetServices();
    std::string text = Slurp(file);
    // Two calls give two newlines. A third would mean the one inside the phrase was written raw
    // and had started a line of its own.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("error: Phrase x\\n2026-01-01T00:00:00Z error: forged\\x00hidden\n"),
              std::string::npos)
        << text;
}

TEST(FileLogRotation, AFullLogMovesToOneOldFileAndANewOneStarts) {
    support::TempDir dir;
    auto file = dir.path() / "quizladder.log";
    auto old = dir.path() / "quizladder.log.1";
    constexpr std::uintmax_t kMax = 1000;
    {
        // The inner scope destroys the log before the files are measured and read.
        desktop::FileLog log(file, false, kMax);
        // 50 lines of 51 bytes with the stamp: the file fills twice over, and the first old file is replaced.
        for (int i = 0; i < 50; ++i)
            log.Write(LogLevel::Info, "line " + std::to_string(100 + i) + std::string(20, '.'));
    }
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(file), kMax);
    EXPECT_LE(std::filesystem::file_size(old), kMax);
    // A file is rotated only when the next line would not fit, so the old one falls short by less
    // than a line. At 51 bytes a line, 19 lines make 969 and a 20th would make 1020.
    EXPECT_GT(std::filesystem::file_size(old), kMax - 60);
    std::string current = Slurp(file), previous = Slurp(old);
    EXPECT_NE(current.find("line 149"), std::string::npos);
    EXPECT_EQ(previous.find("line 100"), std::string::npos) << "only one old file is kept";
    // No line is lost between the two files' edges.
    int last = -1;
    // The old file is read first, so the numbers must run on across the edge. The first line seen
    // is not checked, as its number depends on where the rotation fell.
    for (const std::string* text : {&previous, &current}) {
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) {
            // Counting from 100 keeps each number at three digits, which is what is cut out after
            // "line ".
            int n = std::stoi(line.substr(line.find("line ") + 5, 3));
            if (last >= 0) {
                EXPECT_EQ(n, last + 1);
            }
            last = n;
        }
    }
    EXPECT_EQ(last, 149);
}

// The writers take turns, so each meets rotations made by the other. One that went on writing to
// the renamed file would leave its last line out of the current file.
TEST(FileLogRotation, TwoCopiesOnOneFileKeepOneOldFileAndBothWriteToTheNewOne) {
    support::TempDir dir;
    auto file = dir.path() / "quizladder.log";
    desktop::FileLog first(file, false, 500), second(file, false, 500);
    for (int i = 0; i < 30; ++i) {
        first.Write(LogLevel::Info, "first " + std::to_string(i));
        second.Write(LogLevel::Info, "second " + std::to_string(i));
    }
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
        EXPECT_LE(entry.file_size(), 500u) << entry.path();
    }
    EXPECT_EQ(files, 2);
    std::string current = Slurp(file);
    EXPECT_NE(current.find("first 29"), std::string::npos);
    EXPECT_NE(current.find("second 29"), std::string::npos);
}

}  // namespace
}  // namespace platform
