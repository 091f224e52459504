#include "platform/log.h"

#include <cstdio>
#include <string>

#include "platform/registry.h"

namespace platform {
namespace {
void Emit(LogLevel level, std::string_view line) {
    if (auto& log = Services().log) {
        log->Write(level, line);
        return;
    }
    std::string out = level == LogLevel::Error ? "error: " : "";
    out.append(line);
    out.push_back('\n');
    std::fputs(out.c_str(), stderr);
}
}  // namespace

void LogInfo(std::string_view line) {
    Emit(LogLevel::Info, line);
}
void LogError(std::string_view line) {
    Emit(LogLevel::Error, line);
}

}  // namespace platform
