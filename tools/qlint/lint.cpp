#include "lint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/desktop/file_io.h"
#include "platform/desktop/file_resources.h"
#include "platform/plural.h"
#include "platform/text_format.h"
#include "platform/trim.h"
#include "questions/question_file.h"
#include "records/prefs.h"
#include "render/fonts.h"

namespace qlint {
namespace {

namespace fs = std::filesystem;
constexpr int kRungs = 15;

// Code points of valid UTF-8, or -1 when the text is not valid UTF-8.
int CodePoints(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
        if (length == 0 || i + length > text.size()) return -1;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
        }
        i += length;
    }
    return count;
}

// The characters of valid UTF-8 text that none of the game's fonts can draw, each once, in order.
std::vector<char32_t> Undrawable(std::string_view text) {
    std::vector<char32_t> found;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (!render::ShippedFontsCanShow(cp) && std::find(found.begin(), found.end(), cp) == found.end())
            found.push_back(cp);
    }
    return found;
}

std::string Describe(char32_t cp, std::string_view where) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return std::string(code) + " in " + std::string(where) +
           " is in no font the game installs: it would show as a box";
}

// For finding repeats: case and runs of white space do not make a question different.
std::string Folded(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        if (space && !out.empty()) out.push_back(' ');
        space = false;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

// Read as the game reads its data: regular files only, within the cap of their kind ("questions/", "i18n/").
platform::desktop::FileText ReadAll(const fs::path& file, std::string_view kind = "questions/") {
    return platform::desktop::ReadRegularFile(file, platform::desktop::FileResources::CapFor(kind));
}

class Linter {
  public:
    Linter(std::ostream& out, const Limits& limits) : out_(out), limits_(limits) {}

    void Fault(const fs::path& file, int line, std::string_view message) {
        pending_.push_back({file.string(), line, std::string(message)});
        ++faults_;
    }

    // Writes the faults found so far, in file and line order.
    void Flush() {
        std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return std::tie(a.file, a.line) < std::tie(b.file, b.line);
        });
        for (const auto& fault : pending_)
            out_ << fault.file << ":" << fault.line << ": " << fault.message << "\n";
        pending_.clear();
    }

    void Language(const fs::path& folder) {
        std::string language = folder.filename().string();
        if (std::find(quiz::Prefs::LANGUAGES.begin(), quiz::Prefs::LANGUAGES.end(), language) ==
            quiz::Prefs::LANGUAGES.end()) {
            Fault(folder, 1, "not one of the game's language folders");
            return;
        }
        std::array<int, kRungs> records{};
        struct Flushing {
            Linter& linter;
            ~Flushing() { linter.Flush(); }
        } flushing{*this};
        std::array<int, 4> positions{};
        std::map<std::string, std::string> seen;  // folded question → where it first appeared
        for (int rung = 1; rung <= kRungs; ++rung) {
            fs::path file = folder / ("Questions_" + std::to_string(rung) + ".txt");
            auto read = ReadAll(file);
            if (read.fault == platform::desktop::ReadFault::Missing) {
                Fault(file, 1, "missing: every language has Questions_1.txt to Questions_15.txt");
                continue;
            }
            if (!read.text) {
                Fault(file, 1, "the game does not read it: " + read.why);
                continue;
            }
            auto parsed = quiz::QuestionFile::Parse(*read.text);
            for (const auto& fault : parsed.faults) Fault(file, fault.line, fault.message);
            if (parsed.RecordCount() == 0) Fault(file, 1, "no complete record");
            records[rung - 1] = parsed.RecordCount();
            for (int r = 0; r < parsed.RecordCount(); ++r) Record(file, parsed, r, positions, seen);
        }
        Flush();
        out_ << language << ": records per rung:";
        int total = 0;
        for (int rung = 1; rung <= kRungs; ++rung) {
            out_ << " " << rung << ":" << records[rung - 1];
            total += records[rung - 1];
        }
        out_ << " (" << total << " in all)\n";
        out_ << language << ": right answer at position";
        for (int p = 0; p < 4; ++p) {
            char share[32];
            std::snprintf(share, sizeof share, "%.1f", total == 0 ? 0.0 : 100.0 * positions[p] / total);
            out_ << " " << p + 1 << ": " << share << "%" << (p < 3 ? "," : "\n");
        }
    }

    void Mapping(const fs::path& file) {
        auto text = ReadAll(file).text;
        if (!text) return;
        std::vector<std::pair<std::string, int>> lines;
        std::istringstream in(*text);
        std::string raw;
        for (int number = 1; std::getline(in, raw); ++number) {
            auto line = platform::Trim(raw);
            if (!line.empty()) lines.emplace_back(std::string(line), number);
        }
        if (lines.size() % 2 != 0) Fault(file, lines.back().second, "odd last line without a new reference");
        std::set<std::string> old;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& [line, number] = lines[i];
            if (!IsReference(line))
                Fault(file, number, "\"" + line + "\" is not a reference <file>_<record>");
            if (i % 2 == 0 && !old.insert(line).second)
                Fault(file, number, "old reference " + line + " repeats");
        }
    }

    // One phrase file: a JSON object of texts, each valid UTF-8 that the game's fonts can draw, with
    // exactly the phrases of `english` (when given) and in each the placeholders English has; a plural
    // choice has as many forms as the file's language.
    void Phrases(const fs::path& file, const nlohmann::json* english) {
        std::string language = file.stem().string();
        if (std::find(quiz::Prefs::LANGUAGES.begin(), quiz::Prefs::LANGUAGES.end(), language) ==
            quiz::Prefs::LANGUAGES.end()) {
            Fault(file, 1, "not one of the game's languages");
        }
        auto text = ReadAll(file, "i18n/").text;
        auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!json.is_object()) {
            Fault(file, 1, "not a JSON object of phrases");
            return;
        }
        for (auto& [name, value] : json.items()) {
            int line = LineOf(*text, "\"" + name + "\"");
            if (!value.is_string()) {
                Fault(file, line, "phrase " + name + " is not a text");
                continue;
            }
            const std::string& phrase = value.get_ref<const std::string&>();
            if (CodePoints(phrase) < 0) {
                Fault(file, line, "phrase " + name + " is not valid UTF-8");
                continue;
            }
            for (char32_t cp : Undrawable(phrase)) Fault(file, line, Describe(cp, "phrase " + name));
            auto placeholders = platform::Placeholders(phrase);
            int forms = platform::PluralFormCount(language);
            for (const auto& p : placeholders) {
                if (p.forms != 0 && p.forms != forms) {
                    Fault(file, line,
                          "phrase " + name + ": a plural choice of " + std::to_string(p.forms) +
                              (p.forms == 1 ? " form; " : " forms; ") + language + " has " +
                              std::to_string(forms));
                }
            }
            if (english == nullptr) continue;
            if (!english->contains(name)) {
                Fault(file, line, "phrase " + name + " is not one of English's");
                continue;
            }
            const auto& theirs = (*english)[name];
            if (!theirs.is_string()) continue;
            std::string mine = Indexes(placeholders),
                        wanted = Indexes(platform::Placeholders(theirs.get<std::string>()));
            if (mine != wanted) {
                Fault(file, line,
                      "phrase " + name + " has the placeholders " + mine + "; English has " + wanted);
            }
        }
        if (english == nullptr) return;
        for (auto& [name, value] : english->items()) {
            if (!json.contains(name)) Fault(file, 1, "phrase " + name + " of English is missing");
        }
    }

    int faults() const { return faults_; }

  private:
    // The numbers a text's placeholders use, each once, as "{0} {1}" ("none" without any).
    static std::string Indexes(const std::vector<platform::Placeholder>& placeholders) {
        std::set<std::size_t> indexes;
        for (const auto& p : placeholders) indexes.insert(p.index);
        std::string out;
        for (std::size_t i : indexes) out += (out.empty() ? "{" : " {") + std::to_string(i) + "}";
        return out.empty() ? "none" : out;
    }

    // 1-based line of the first `needle` in `text`, 1 when it is not there.
    static int LineOf(const std::string& text, const std::string& needle) {
        auto at = text.find(needle);
        if (at == std::string::npos) return 1;
        return 1 + static_cast<int>(
                       std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }

    static bool IsReference(std::string_view text) {
        std::size_t cut = text.find('_');
        if (cut == std::string_view::npos || cut == 0 || cut + 1 == text.size()) return false;
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return c == '_' || std::isdigit(static_cast<unsigned char>(c)); }) &&
               text.find('_', cut + 1) == std::string_view::npos;
    }

    void Record(const fs::path& file, const quiz::QuestionFile& parsed, int r, std::array<int, 4>& positions,
                std::map<std::string, std::string>& seen) {
        auto at = static_cast<std::size_t>(r) * 6;
        auto line = [&](std::size_t i) { return parsed.lineNumbers[at + i]; };
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string& text = parsed.lines[at + i];
            int length = CodePoints(text);
            int limit = i == 0 ? limits_.question : limits_.answer;
            if (length < 0) {
                Fault(file, line(i), "not valid UTF-8");
                continue;
            }
            if (length > limit) {
                Fault(file, line(i),
                      std::string(i == 0 ? "question" : "answer") + " of " + std::to_string(length) +
                          " characters; at most " + std::to_string(limit) + " fit the play screen");
            }
            for (char32_t cp : Undrawable(text))
                Fault(file, line(i), Describe(cp, i == 0 ? "the question" : "an answer"));
        }
        for (std::size_t a = 1; a < 5; ++a) {
            for (std::size_t b = 1; b < a; ++b) {
                if (Folded(parsed.lines[at + a]) == Folded(parsed.lines[at + b])) {
                    Fault(file, line(a),
                          "answer " + std::to_string(a) + " repeats answer " + std::to_string(b));
                }
            }
        }
        int right = 0;
        std::from_chars(parsed.lines[at + 5].data(),
                        parsed.lines[at + 5].data() + parsed.lines[at + 5].size(), right);
        if (right >= 1 && right <= 4) ++positions[static_cast<std::size_t>(right - 1)];
        std::string where = file.string() + ":" + std::to_string(line(0));
        auto [it, fresh] = seen.emplace(Folded(parsed.lines[at]), where);
        if (!fresh) Fault(file, line(0), "the question repeats " + it->second);
    }

    struct Pending {
        std::string file;
        int line;
        std::string message;
    };
    std::ostream& out_;
    Limits limits_;
    int faults_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace

int LintPhrases(const fs::path& folder, std::ostream& out) {
    Linter linter(out, {});
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (error) linter.Fault(folder, 1, "not a folder of phrase files");
    std::sort(files.begin(), files.end());
    // Every language has the phrases English has, and English checks only itself.
    std::optional<nlohmann::json> english;
    fs::path englishFile = folder / "English.json";
    if (auto text = ReadAll(englishFile, "i18n/").text) {
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) english = std::move(json);
    } else if (!files.empty()) {
        linter.Fault(englishFile, 1, "missing: the other languages' phrases cannot be checked");
    }
    for (const auto& file : files) {
        linter.Phrases(file, english && file.filename() != "English.json" ? &*english : nullptr);
    }
    linter.Flush();
    return linter.faults();
}

int LintQuestionBank(const fs::path& folder, std::ostream& out, const Limits& limits) {
    Linter linter(out, limits);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        linter.Fault(folder, 1, "not a folder of question files");
        linter.Flush();
        return linter.faults();
    }
    std::vector<fs::path> languages;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_directory()) languages.push_back(entry.path());
    }
    std::sort(languages.begin(), languages.end());
    if (languages.empty()) linter.Fault(folder, 1, "no language folders");
    for (const auto& language : languages) linter.Language(language);
    linter.Mapping(folder / "portuguese_index_mapping.txt");
    linter.Flush();
    return linter.faults();
}

}  // namespace qlint
