#include "platform/desktop/xdg_open_shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace platform::desktop {

bool XdgOpenShell::OpenUrl(std::string_view address) {
    // The address was checked by the caller; a leading '-' would still be read as an option.
    if (address.empty() || address.front() == '-') return false;
    std::string url(address);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {program_.data(), url.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        LogError("open: cannot start " + program_ + ": " + std::strerror(error));
        return false;
    }
    LogInfo("open: " + url);
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform::desktop
