/*
 * Turns each message into one escaped line and sends it to the installed log or to standard error.
 * LogInfo and LogError differ only in the level they pass to Emit. Emit escapes before it picks
 * the destination, so both routes get the same text.
 */
#include "platform/log.h"

#include <cstdio>

#include "platform/registry.h"

namespace platform {
namespace {
void Emit(LogLevel level, std::string_view line) {
    std::string text = EscapeLogText(line);
    if (auto& log = Services().log) {
        log->Write(level, text);
        return;
    }
    // The level prefix and line end are added after escaping, or the line feed itself would come
    // out as "\n".
    std::string out = level == LogLevel::Error ? "error: " : "";
    out.append(text);
    out.push_back('\n');
    std::fputs(out.c_str(), stderr);
}
}  // namespace

std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, because a negative char, such as a UTF-8 byte, would pass the test below 0x20
        // and index kHex out of range.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    out += "\\x";
                    // High four bits first: 0x1B gives '1', then 'B'.
                    out.push_back(kHex[byte >> 4]);
                    out.push_back(kHex[byte & 0xf]);
                } else {
                    out.push_back(c);
                }
        }
    }
    return out;
}

void LogInfo(std::string_view line) {
    Emit(LogLevel::Info, line);
}
void LogError(std::string_view line) {
    Emit(LogLevel::Error, line);
}

}  // namespace platform
