#pragma once
// Whole-file reads and writes. Reads of data that comes from outside the program take only regular files,
// never more than a cap that fits what they hold, so a link to a device or a pipe, or a huge file, is
// refused instead of blocking the game or filling its memory. Writes report every failure, the last one
// included (a full disk shows only when the data leaves the buffers).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::desktop {

enum class ReadFault { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileText {
    std::optional<std::string> text;
    ReadFault fault = ReadFault::None;
    // What went wrong, for a log line ("not a regular file", "larger than 1048576 bytes", …).
    std::string why;
};

// The whole file when it is a regular file (links are followed) of at most `maxBytes`. Opening never
// waits, even on a pipe.
FileText ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Writes `bytes` as the whole file (created or truncated); false, with `why`, when any part failed.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* why);

// A name that stays below the folder it is taken in: not empty, relative, no ".." part, no NUL.
bool IsNameInsideFolder(std::string_view name);

}  // namespace platform::desktop
