#pragma once
// What every fuzz target shares: quiet platform services, and a check that aborts (a finding) when an
// invariant of the code under test does not hold.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/log.h"
#include "platform/registry.h"

namespace fuzz {

// Counts lines instead of printing them: a fuzzer runs millions of inputs, most of them logged as bad.
struct QuietLog final : platform::Log {
    std::size_t lines = 0;
    void Write(platform::LogLevel, std::string_view line) override {
        ++lines;
        // Escaped before it comes here: one line, whatever the input held.
        for (char c : line) {
            if (c == '\n' || c == '\r' || c == '\0') std::abort();
        }
    }
};

inline void InstallQuietLog() {
    if (!platform::Services().log) platform::Services().log = std::make_shared<QuietLog>();
}

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

}  // namespace fuzz
