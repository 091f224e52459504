/*
 * Vets an address, then launches the opener as a child process without waiting for it to finish.
 * Parameter names of mail addresses are decoded before comparison, so an encoded name is judged
 * like a plain one. A true result means only that the program started; its exit status is
 * discarded.
 */
#include "platform/desktop/xdg_open_shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace platform::desktop {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Lower case and percent-decoded, as the mail program will read the name.
std::string ParameterName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A '%' without two hex digits after it stays literal. "%62ody" gives 6 * 16 + 2 = 98,
        // 'b', hence "body".
        if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            c = static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return name;
}
}  // namespace

bool HasOnlyMailTextParameters(std::string_view address) {
    constexpr std::string_view kScheme = "mailto:";
    if (address.size() < kScheme.size() || ParameterName(address.substr(0, kScheme.size())) != kScheme)
        return true;
    std::size_t query = address.find('?');
    if (query == std::string_view::npos) return true;
    std::string_view parameters = address.substr(query + 1);
    // For "subject=a&body=b" (16 characters) start goes 0, 10, 17 and the loop ends; stepping past
    // the end is what stops it.
    for (std::size_t start = 0; start <= parameters.size();) {
        std::size_t end = std::min(parameters.find('&', start), parameters.size());
        std::string_view parameter = parameters.substr(start, end - start);
        // Without '=' the whole parameter counts as the name, so a bare "attach" is refused too.
        std::string name = ParameterName(parameter.substr(0, parameter.find('=')));
        if (!parameter.empty() && name != "subject" && name != "body") return false;
        start = end + 1;
    }
    return true;
}

bool XdgOpenShell::OpenUrl(std::string_view address) {
    // The address was checked by the caller; a leading '-' would still be read as an option.
    if (address.empty() || address.front() == '-') return false;
    if (!HasOnlyMailTextParameters(address)) {
        LogError("open: refused a mail address with parameters other than subject and body");
        return false;
    }
    // argv needs writable, null-terminated strings, which a string_view does not provide.
    std::string url(address);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {program_.data(), url.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for a bare program name and returns the error number directly instead of
    // setting errno.
    int error = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        LogError("open: cannot start " + program_ + ": " + std::strerror(error));
        return false;
    }
    LogInfo("open: " + url);
    // The pid is captured by value because the detached thread outlives this call; a wait
    // interrupted by a signal is repeated.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform::desktop
