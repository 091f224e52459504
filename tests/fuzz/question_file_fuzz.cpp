// The question-file parser: any text gives whole six-line records with an answer number 1-4, faults for
// the rest, and line numbers that point into the text.
#include <charconv>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "platform/trim.h"
#include "questions/question_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    quiz::QuestionFile file = quiz::QuestionFile::Parse(text);
    FUZZ_CHECK(file.lines.size() % 6 == 0);
    FUZZ_CHECK(file.lineNumbers.size() == file.lines.size());
    int lastLine = 0;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        FUZZ_CHECK(!line.empty());
        FUZZ_CHECK(platform::Trim(line) == line);
        FUZZ_CHECK(file.lineNumbers[i] > lastLine);
        lastLine = file.lineNumbers[i];
        if (i % 6 == 5) {
            int answer = 0;
            auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), answer);
            FUZZ_CHECK(error == std::errc{} && end == line.data() + line.size() && answer >= 1 &&
                       answer <= 4);
        }
    }
    for (const auto& fault : file.faults)
        FUZZ_CHECK(fault.line >= 1 && fault.record >= 0 && !fault.message.empty());
    return 0;
}
