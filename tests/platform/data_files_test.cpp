// Files that come from outside the program: only regular files are read, each up to the cap of its kind,
// and names cannot leave their folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>

#include "platform/desktop/file_io.h"
#include "platform/desktop/file_resources.h"
#include "platform/registry.h"
#include "support/profile_harness.h"

namespace platform::desktop {
namespace {

// Binary mode keeps the byte count equal to the text's length, which the cap tests depend on. The
// temporary stream closes at the end of its statement, so the file is complete on disk when this
// returns.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ReadRegularFile, ReadsRegularFilesUpToTheCapAndRefusesEverythingElse) {
    support::TempDir dir;
    const auto& d = dir.path();
    Write(d / "ten", "0123456789");
    Write(d / "empty", "");
    std::filesystem::create_directory(d / "folder");
    // The device never ends, so a reader that trusted the cap alone would take in a whole gigabyte
    // in the case below before giving up. It has to be refused by its type.
    std::filesystem::create_symlink("/dev/zero", d / "zero");
    std::filesystem::create_symlink(d / "ten", d / "link-to-ten");
    ASSERT_EQ(mkfifo((d / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::uintmax_t cap;
        ReadFault fault;
    };
    // The cap is inclusive: ten bytes pass at 10 and fail at 9. A link is judged by its target, so
    // one to a regular file is read and one to a device is not. A path that runs through a file,
    // "ten/below", counts as missing.
    for (auto c : {Case{"ten", 10, ReadFault::None}, Case{"link-to-ten", 10, ReadFault::None},
                   Case{"empty", 10, ReadFault::None}, Case{"ten", 9, ReadFault::TooLarge},
                   Case{"folder", 10, ReadFault::NotRegular}, Case{"zero", 1u << 30, ReadFault::NotRegular},
                   Case{"pipe", 10, ReadFault::NotRegular}, Case{"absent", 10, ReadFault::Missing},
                   Case{"ten/below", 10, ReadFault::Missing}}) {
        // A pipe with no writer must not hold the read up.
        auto read = std::async(std::launch::async, [&] { return ReadRegularFile(d / c.name, c.cap); });
        // The read runs on its own thread because opening a pipe for reading normally blocks until
        // a writer comes; the wait can then time out and name the case.
        ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.name;
        FileText file = read.get();
        EXPECT_EQ(file.fault, c.fault) << c.name << ": " << file.why;
        // Text is present exactly when there is no fault, so an empty file yields an empty string
        // and not a missing one.
        EXPECT_EQ(file.text.has_value(), c.fault == ReadFault::None) << c.name;
    }
    EXPECT_EQ(*ReadRegularFile(d / "ten", 10).text, "0123456789");
}

TEST(ReadRegularFile, HoldsAFileInNoMoreMemoryThanItsSize) {
    // Music and pictures stay in memory as read: a string grown to find the end would hold twice that.
    support::TempDir dir;
    Write(dir.path() / "clip", std::string(200000, 'x'));
    auto file = ReadRegularFile(dir.path() / "clip", 1u << 20);
    ASSERT_TRUE(file.text) << file.why;
    EXPECT_EQ(file.text->size(), 200000u);
    // The slack leaves room for the allocator's rounding but not for growth by doubling: from 4096
    // that would end at 262144, over the limit of 204096.
    EXPECT_LT(file.text->capacity(), 200000u + 4096);
}

TEST(ReadRegularFile, AFileWithoutASizeIsStillCutAtTheCap) {
    // Files of /proc report no size and are read to their end; the cap holds there too.
    EXPECT_EQ(ReadRegularFile("/proc/self/maps", 16).fault, ReadFault::TooLarge);
    // The command line holds at least the program's name, so an empty result would mean that the
    // reported size of 0 was believed.
    auto whole = ReadRegularFile("/proc/self/cmdline", 1u << 20);
    ASSERT_TRUE(whole.text) << whole.why;
    EXPECT_FALSE(whole.text->empty());
}

TEST(NameInsideFolder, RefusesNamesThatLeaveTheFolder) {
    // Dots matter only when a whole path component is "..", so "a..b" and "..a" are ordinary
    // names.
    for (const char* name : {"play", "questions/English/Questions_1.txt", "a..b", "..a", "x/.hidden"})
        EXPECT_TRUE(IsNameInsideFolder(name)) << name;
    // The view with length 3 carries a zero byte, at which a C call would stop and open "a"
    // instead. "a/.." is refused although it resolves to the folder itself.
    for (std::string_view name :
         {std::string_view(""), std::string_view("/etc/passwd"), std::string_view(".."),
          std::string_view("../secret"), std::string_view("a/../../secret"), std::string_view("a/.."),
          std::string_view("a\0b", 3)})
        EXPECT_FALSE(IsNameInsideFolder(name)) << name;
}

TEST(FileResources, ReadsOnlyRegularFilesBelowTheFolderWithinTheCapOfTheirKind) {
    support::TempDir dir;
    auto log = std::make_shared<support::CapturedLog>();
    platform::Services().log = log;
    // The data folder sits one level down so that secret.txt really exists just outside it. A
    // nullopt for that file then shows a refusal, not a file that is absent.
    const auto data = dir.path() / "data";
    Write(data / "questions/English/Questions_1.txt", "Q\n1\n2\n3\n4\n1\n");
    Write(dir.path() / "secret.txt", "outside");
    std::filesystem::create_symlink("/dev/zero", data / "questions/English/Questions_2.txt");
    // One byte over the cap, 1048577 spaces, is the smallest size that must be refused.
    Write(data / "i18n/English.json", std::string(FileResources::CapFor("i18n/") + 1, ' '));
    FileResources resources(data);

    EXPECT_EQ(resources.ReadText("questions/English/Questions_1.txt"), "Q\n1\n2\n3\n4\n1\n");
    EXPECT_EQ(resources.ReadText("../secret.txt"), std::nullopt);
    // Joining a folder with an absolute path yields the absolute path alone, so this name needs a
    // refusal of its own.
    EXPECT_EQ(resources.ReadText((dir.path() / "secret.txt").string()), std::nullopt);
    EXPECT_EQ(resources.ReadText("questions/English/Questions_9.txt"), std::nullopt);
    EXPECT_TRUE(log->lines.empty()) << "a missing file is for the caller to report";

    EXPECT_EQ(resources.ReadText("questions/English/Questions_2.txt"), std::nullopt);
    EXPECT_EQ(resources.ReadText("i18n/English.json"), std::nullopt);
    // Asserted, not expected, because the next lines index both entries. Their order is the order
    // of the two reads above.
    ASSERT_EQ(log->Errors().size(), 2u);
    EXPECT_NE(log->Errors()[0].find("Questions_2.txt is not read: not a regular file"), std::string::npos);
    EXPECT_NE(log->Errors()[1].find("English.json is not read: larger than 1048576 bytes"),
              std::string::npos);
    // The services are global; without the reset, later tests would go on logging into this test's
    // capture.
    platform::ResetServices();
}

TEST(FileResources, EachKindHasItsCap) {
    EXPECT_EQ(FileResources::CapFor("questions/English/Questions_1.txt"), 4u << 20);
    EXPECT_EQ(FileResources::CapFor("sprites/coin.svg"), 8u << 20);
    EXPECT_EQ(FileResources::CapFor("audio/music_home.ogg"), 16u << 20);
    EXPECT_EQ(FileResources::CapFor("voices/English.txt"), 256u << 10);
    EXPECT_EQ(FileResources::CapFor("screens/play.json"), 1u << 20);
    EXPECT_EQ(FileResources::CapFor("i18n/English.json"), 1u << 20);
    // A name that matches no known kind gets 1 MiB, so nothing is read without a cap.
    EXPECT_EQ(FileResources::CapFor("other"), 1u << 20);
}

}  // namespace
}  // namespace platform::desktop
