#include "platform/desktop/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace platform::desktop {
namespace {
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

FileText Fault(ReadFault fault, std::string why) {
    return {std::nullopt, fault, std::move(why)};
}
}  // namespace

FileText ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    Descriptor fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR) return Fault(ReadFault::Missing, "missing");
        return Fault(ReadFault::Unreadable, std::strerror(error));
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0) return Fault(ReadFault::Unreadable, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Fault(ReadFault::NotRegular, "not a regular file");
    std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return Fault(ReadFault::TooLarge, tooLarge);
    // Read into exactly the size the file says it has; whether it has grown since is asked with a small
    // buffer of its own, so that a file that has not (nearly all) is not held in a string twice its size.
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    std::array<char, 4096> more{};
    for (;;) {
        bool full = have == text.size();
        // The file may grow while it is read: read one byte past the cap at most, to notice.
        std::size_t room =
            full ? static_cast<std::size_t>(std::min<std::uintmax_t>(more.size(), maxBytes + 1 - have))
                 : text.size() - have;
        ssize_t n = read(fd.get(), full ? more.data() : text.data() + have, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fault(ReadFault::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        if (full) text.append(more.data(), static_cast<std::size_t>(n));
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) return Fault(ReadFault::TooLarge, tooLarge);
    }
    text.resize(have);
    return {std::move(text), ReadFault::None, {}};
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* why) {
    auto fail = [why](int error) {
        if (why != nullptr) *why = std::strerror(error);
        return false;
    };
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return fail(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            close(fd);
            return fail(error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0) return fail(errno);
    return true;
}

bool IsNameInsideFolder(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace platform::desktop
