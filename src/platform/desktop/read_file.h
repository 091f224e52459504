#pragma once
// Whole-file reads of data that comes from outside the program: only regular files, never more than a
// cap that fits what they hold, so a link to a device or a pipe, or a huge file, is refused instead of
// blocking the game or filling its memory.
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

// A name that stays below the folder it is taken in: not empty, relative, no ".." part, no NUL.
bool IsNameInsideFolder(std::string_view name);

}  // namespace platform::desktop
