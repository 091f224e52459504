/*
 * Runs a text script against a headless game. Each line is trimmed and cut at its first space into
 * a command and an argument, and the command becomes a call on the driver or a check of what it
 * finds. Commands run strictly in input order, each starting from the state the one before left in
 * the driver. The first failure ends the run with 1; end of input, `quit` or a quit request from
 * the engine ends it with 0.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/trim.h"

namespace app {
namespace {
// Game time only runs forward; the device clock may also be set back.
bool ParseSeconds(std::string_view text, double& value, bool mayBeNegative) {
    // strtod needs a terminated string, which a view into the middle of a line does not give it.
    std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // The end pointer must reach the end of the copy, so "5s" is refused, and so is an empty
    // argument. isfinite drops "nan", "inf" and overflows such as "1e999". "-5" passes for `clock`
    // but not for `wait`.
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(value) &&
           (mayBeNegative || value >= 0);
}
}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err, HeadlessDriver& driver,
              const ScriptContext& context) {
    std::string raw;
    int lineNumber = 0;
    // Output goes out before the error, so the two keep their order when they share a terminal.
    // Returning 1 lets each caller end the run with `return fail(...)`.
    auto fail = [&](const std::string& message) {
        out.flush();
        err << "script error: line " << lineNumber << ": " << message << std::endl;
        return 1;
    };
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so an error names the line as an
        // editor shows it.
        ++lineNumber;
        // `line`, `command` and `argument` are views into `raw` and die with the next getline;
        // copy whatever must live longer.
        std::string_view line = platform::Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        auto space = line.find(' ');
        std::string_view command = line.substr(0, space);
        // Without the npos test, npos + 1 would wrap to 0 and a lone "back" would get itself as
        // its argument.
        std::string_view argument =
            space == std::string_view::npos ? std::string_view{} : platform::Trim(line.substr(space + 1));
        std::string error;
        if (command == "wait" || command == "clock") {
            double seconds = 0;
            if (!ParseSeconds(argument, seconds, command == "clock"))
                return fail(std::string(command) + ": expected seconds, got '" + std::string(argument) + "'");
            if (command == "wait") {
                if (seconds > context.maxWaitSeconds) {
                    // The cast prints the limit as "86400" rather than "86400.000000".
                    return fail("wait: at most " +
                                std::to_string(static_cast<long long>(context.maxWaitSeconds)) +
                                " seconds at a time, got '" + std::string(argument) + "'");
                }
                driver.Advance(seconds);
            } else {
                driver.MoveClock(seconds);
            }
        } else if (command == "click") {
            if (argument.empty()) return fail("click: expected a node path");
            if (!driver.Click(argument, error)) return fail("click: " + error);
        } else if (command == "back") {
            driver.Back();
        } else if (command == "key") {
            if (argument.empty()) return fail("key: expected a key name");
            driver.Key(std::string(argument));
        } else if (command == "type") {
            // The rest of the line; "\n" stands for a line break.
            std::string text;
            // A backslash followed by anything but `n`, or at the end of the line, is typed as it
            // stands.
            for (std::size_t i = 0; i < argument.size(); ++i) {
                if (argument[i] == '\\' && i + 1 < argument.size() && argument[i + 1] == 'n') {
                    text.push_back('\n');
                    ++i;
                } else {
                    text.push_back(argument[i]);
                }
            }
            driver.Type(text);
        } else if (command == "close") {
            driver.Close();
        } else if (command == "pause") {
            driver.Pause();
        } else if (command == "resume") {
            driver.Resume();
        } else if (command == "dump") {
            engine::Node* from = nullptr;
            // With no path `from` stays null and goes to Dump as it is; a path that matches
            // nothing is an error, so a typing mistake cannot pass for a plain `dump`.
            if (!argument.empty() && (from = driver.Find(argument)) == nullptr) {
                return fail("dump: no active node '" + std::string(argument) + "'");
            }
            out << driver.Dump(from);
        } else if (command == "expect") {
            // The path ends at the first space, unlike in `click` or `absent`, where the whole
            // argument is the path.
            auto split = argument.find(' ');
            std::string_view path = argument.substr(0, split);
            std::string_view wanted = split == std::string_view::npos
                                          ? std::string_view{}
                                          : platform::Trim(argument.substr(split + 1));
            if (path.empty()) return fail("expect: expected a node path and a text");
            engine::Node* node = driver.Find(path);
            if (node == nullptr) return fail("expect: no active node '" + std::string(path) + "'");
            auto* text = node->GetInChildren<engine::Text>();
            if (text == nullptr) return fail("expect: node '" + std::string(path) + "' shows no text");
            // The whole text must match, not a part of it. With no text after the path, `wanted`
            // is empty and the check is that the node shows nothing.
            if (text->text() != wanted) {
                return fail("expect failed: " + std::string(path) + ": wanted \"" + std::string(wanted) +
                            "\", found \"" + text->text() + "\"");
            }
        } else if (command == "absent") {
            if (argument.empty()) return fail("absent: expected a node path");
            if (driver.Find(argument) != nullptr)
                return fail("absent failed: '" + std::string(argument) + "' is shown");
        } else if (command == "screenshot") {
            if (argument.empty()) return fail("screenshot: expected a file name");
            // Calling an empty std::function throws, so a context without a screenshot function is
            // reported as a failed write instead.
            if (!context.screenshot || !context.screenshot(std::filesystem::path(std::string(argument)))) {
                return fail("screenshot: cannot write '" + std::string(argument) + "'");
            }
        } else if (command == "echo") {
            out << argument << '\n';
        } else if (command == "quit") {
            out.flush();
            return 0;
        } else {
            return fail("unknown command '" + std::string(command) + "'");
        }
        out.flush();
        // Asked after the command has run, so one that makes the engine quit ends the script with
        // success and the remaining lines stay unread.
        if (driver.engine().quitRequested()) return 0;
    }
    out.flush();
    return 0;
}

}  // namespace app
