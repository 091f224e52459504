/*
 * Checks the quiz's question bank and its phrase files and writes each fault as "file:line:
 * message"; the two entry points at the end return how many were counted. Both drive one Linter,
 * which queues messages and prints them sorted at each Flush. For a question bank it takes one
 * language at a time: the rung files are parsed, their records checked and compared for repeats,
 * and their skill files matched line by line, which fills the per-rung counts. The strict checks
 * and the printed table then read those counts, so they come after the last rung. The repeat
 * indexes start empty for each language, while the fault count runs on through the whole call.
 */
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

#include "experts/expert_manager.h"
#include "platform/desktop/file_io.h"
#include "platform/desktop/file_resources.h"
#include "platform/plural.h"
#include "platform/text_format.h"
#include "platform/trim.h"
#include "questions/question_file.h"
#include "records/prefs.h"
#include "records/utf16.h"
#include "render/fonts.h"

namespace qlint {
namespace {

namespace fs = std::filesystem;
// Rungs are numbered from 1 in file names and kept at index rung - 1 in the arrays of this size.
constexpr int kRungs = 15;

// Code points of valid UTF-8, or -1 when the text is not valid UTF-8.
int CodePoints(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        auto lead = static_cast<unsigned char>(text[i]);
        // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms of
        // ASCII, and 0xF5 upwards would pass U+10FFFF. All of these get length 0 and end the
        // count.
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
        // Comes before the continuation bytes are read, so a sequence cut off by the end of the
        // text gives -1 and no read past it.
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
        // The lead byte alone decides the length, because the callers have already put the text
        // through CodePoints.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask leaves the payload bits of the lead byte, and each continuation byte adds six
        // more. For C3 A9 that is 0x03, then 0x03 << 6 | 0x29 = 0xE9, which is é.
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
    // Holds "U+", at most eight hex digits and the closing null. Short values are padded to four
    // digits, as in U+00E9.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return std::string(code) + " in " + std::string(where) +
           " is in no font the game installs: it would show as a box";
}

// For finding repeats: case and runs of white space do not make a question different.
std::string Folded(std::string_view text) {
    std::string out;
    // A space is remembered and written just before the next visible character, so leading and
    // trailing white space vanish: "  Red   Fox " becomes "red fox".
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

// Lower case of the letters the bank's languages use (Latin, Greek, Cyrillic, Vietnamese); other code
// points stay as they are.
char32_t Lower(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
    if (cp < 0xC0) return cp;
    // U+00D7 is the multiplication sign, which sits among the Latin-1 capitals and has no small
    // form.
    if (cp <= 0xDE) return cp == 0xD7 ? cp : cp + 0x20;
    // Here an even code point moves up by one and an odd one stays: Ā U+0100 becomes ā U+0101.
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177) || (cp >= 0x182 && cp <= 0x185) ||
        (cp >= 0x1A0 && cp <= 0x1A5) || (cp >= 0x1DE && cp <= 0x1EF) || (cp >= 0x1F8 && cp <= 0x233) ||
        (cp >= 0x1E00 && cp <= 0x1EFF))
        return cp % 2 == 0 ? cp + 1 : cp;
    // In these ranges the parity is the other way round, the capital being odd: Ư U+01AF becomes ư
    // U+01B0.
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E) || (cp >= 0x1AF && cp <= 0x1B0) ||
        (cp >= 0x1CD && cp <= 0x1DC))
        return cp % 2 == 1 ? cp + 1 : cp;
    // U+03A2 is an unassigned gap in the row of Greek capitals.
    if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
    // This row lies 0x50 below its small letters, not 0x20 like the main Cyrillic alphabet: Ё
    // U+0401 becomes ё U+0451.
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    if (cp >= 0x460 && cp <= 0x4FF) return cp % 2 == 0 ? cp + 1 : cp;
    return cp;
}

// What Normalised does with a code point: a Letter is kept, a Quote is dropped without a gap, and
// a Separator ends the word. So "don't" becomes "dont", but "north-west" becomes "north west".
enum class Kind { Letter, Quote, Separator };

Kind KindOf(char32_t cp) {
    // Must be tested first: the ASCII quotes would otherwise fall under the Separator rule for
    // ASCII, and the curly ones lie inside the U+2000 to U+206F range below.
    if (cp == '\'' || cp == '"' || cp == '`' || cp == 0xAB || cp == 0xBB || cp == 0xB4 ||
        (cp >= 0x2018 && cp <= 0x201F) || cp == 0x2039 || cp == 0x203A)
        return Kind::Quote;
    // The bound also keeps the argument of isalnum within the range that function accepts.
    if (cp < 0x80) return std::isalnum(static_cast<int>(cp)) ? Kind::Letter : Kind::Separator;
    if (cp == 0xA0 || cp == 0xA1 || cp == 0xBF || cp == 0xB7 || (cp >= 0x2000 && cp <= 0x206F) ||
        cp == 0x60C || cp == 0x61B || cp == 0x61F || cp == 0x6D4 || cp == 0x964 || cp == 0x965 ||
        (cp >= 0x3000 && cp <= 0x303F))
        return Kind::Separator;
    // Whatever is not listed above counts as a letter, so words of other scripts and combining
    // accents stay whole.
    return Kind::Letter;
}

// For finding repeats: case, quotes and apostrophes, punctuation and runs of white space do not make a
// question different. The words of the text in lower case, one space apart. Text that is not valid
// UTF-8 is compared as it stands (it is a fault of its own).
std::string Normalised(std::string_view text) {
    // The decoding loop below reads continuation bytes without a bounds check, so text that
    // CodePoints rejects must not reach it.
    if (CodePoints(text) < 0) return Folded(text);
    std::string out;
    bool space = false;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        Kind kind = KindOf(cp);
        // Leaves `space` as it was, so a quote neither makes nor removes a word break. "What's
        // UP?" ends as "whats up": the apostrophe goes, two spaces become one, and the break from
        // "?" is never written.
        if (kind == Kind::Quote) continue;
        if (kind == Kind::Separator) {
            space = true;
            continue;
        }
        if (space && !out.empty()) out.push_back(' ');
        space = false;
        quiz::AppendUtf8(Lower(cp), out);
    }
    return out;
}

// The distinct words of normalised text, sorted.
std::vector<std::string> WordSet(std::string_view normalised) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < normalised.size();) {
        // After the last word find gives npos, which min turns into the text's size; `at` then
        // passes the end and the loop stops. No empty words arise, since the normalised text has
        // single spaces and none at its ends.
        std::size_t end = std::min(normalised.find(' ', at), normalised.size());
        words.emplace_back(normalised.substr(at, end - at));
        at = end + 1;
    }
    // Sorting is needed twice: unique removes just neighbouring repeats, and NearlySame walks two
    // such lists in step.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// Two questions of at least kNearWords distinct words each that share at least kNearShareTenths / 10 of
// all their words (|A ∩ B| / |A ∪ B|), with the same right answer, ask the same thing. Lower shares
// only join questions of one pattern about different facts ("Sushi/Sumo ... from which country?").
constexpr std::size_t kNearWords = 4;
constexpr int kNearShareTenths = 8;

// Walks both lists in step, always moving past the smaller word, so both must be sorted and free
// of repeats, as WordSet leaves them.
bool NearlySame(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // At the smallest size the test is already strict: two sets of four words with three in common
    // have 3 of 5, and 30 is less than 40.
    if (a.size() < kNearWords || b.size() < kNearWords) return false;
    std::size_t shared = 0;
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j]) {
            ++i;
        } else if (b[j] < a[i]) {
            ++j;
        } else {
            ++shared, ++i, ++j;
        }
    }
    // Shared words are in both sizes, so they are taken off once to give the union.
    std::size_t all = a.size() + b.size() - shared;
    // Whole numbers keep the limit exact, and reaching it is enough. Two sets of nine words
    // sharing eight have a union of 10, and 80 >= 80 passes; two sets of five sharing four have 6,
    // and 40 >= 48 fails.
    return shared * 10 >= all * kNearShareTenths;
}

// The game's skills by name, in the order of quiz::ExpertSkill, and the short heads of the table.
constexpr int kSkills = quiz::kExpertSkillCount;
// A name's place here is also its index in kSkillHeads and in Rung::skills, so the lists must
// change together.
constexpr std::array<std::string_view, kSkills> kSkillNames = {
    "Geography", "History", "Language", "LifeStyle", "Art_Literature", "Media_Cinema", "Science", "Sport"};
constexpr std::array<std::string_view, kSkills> kSkillHeads = {"Geo", "Hist",  "Lang", "Life",
                                                               "Art", "Media", "Sci",  "Sport"};
// Stops the build when a skill is appended to the enum and counted but not entered here. A new
// order among the earlier skills does not trip it and has to be carried over by hand.
static_assert(static_cast<int>(quiz::ExpertSkill::Sport) == kSkills - 1);

// The match is exact, case included: "Sport" gives 7, while "sport" gives -1.
int SkillIndex(std::string_view name) {
    auto it = std::find(kSkillNames.begin(), kSkillNames.end(), name);
    return it == kSkillNames.end() ? -1 : static_cast<int>(it - kSkillNames.begin());
}

// `format` must take exactly one double. The default prints a share of 0.25 as "25.0%"; the limits
// are printed with "%g%%", which gives "25%".
std::string Percent(double share, const char* format = "%.1f%%") {
    char text[32];
    std::snprintf(text, sizeof text, format, 100.0 * share);
    return text;
}

// What one rung holds, for the table and the strict checks.
struct Rung {
    int records = 0;
    bool tagged = false;  // its skill file was read
    std::array<int, kSkills> skills{};
    // Index 0 counts the records whose right answer is the first one.
    std::array<int, 4> positions{};
    int longest = 0;  // records whose right answer is strictly the longest of the four
    // Stays 0 for a rung without a readable skill file. In the table's total it therefore sums the
    // tagged rungs alone: with 100 tagged and 100 untagged records, 20 of one skill show as 20%,
    // not 10%.
    int tagBase = 0;  // the records the skill counts are shares of

    // An empty rung has a share of 0 instead of a division by zero; SkillShare does the same for
    // its own base.
    double Share(int count) const { return records == 0 ? 0.0 : static_cast<double>(count) / records; }
    double SkillShare(int count) const { return tagBase == 0 ? 0.0 : static_cast<double>(count) / tagBase; }
};

// A record as the repeat checks see it.
struct Seen {
    std::string where;  // "file:line"
    // The question and the answer are kept in Normalised form, and the words are the sorted set
    // NearlySame needs. The text as written is not stored.
    std::string question;
    std::vector<std::string> words;
    std::string answer;
};

// Read as the game reads its data: regular files only, within the cap of their kind ("questions/", "i18n/").
platform::desktop::FileText ReadAll(const fs::path& file, std::string_view kind = "questions/") {
    return platform::desktop::ReadRegularFile(file, platform::desktop::FileResources::CapFor(kind));
}

// Holds its stream and options by reference, so both must outlive it. A message stays unprinted
// until Flush, and whoever queues one last has to see that a Flush follows.
class Linter {
  public:
    Linter(std::ostream& out, const Options& options) : out_(out), options_(options) {}

    void Fault(const fs::path& file, int line, std::string_view message) {
        // The count rises at once, though the text waits in the queue.
        pending_.push_back({file.string(), line, std::string(message)});
        ++faults_;
    }

    // Shown among the faults but not counted: a check that is not yet binding.
    void Note(const fs::path& file, int line, std::string_view message) {
        pending_.push_back({file.string(), line, std::string(message)});
    }

    // Writes the faults found so far, in file and line order.
    void Flush() {
        // A stable sort keeps messages for the same line in the order they were found. Files
        // compare as text, so Questions_10.txt comes before Questions_2.txt.
        std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return std::tie(a.file, a.line) < std::tie(b.file, b.line);
        });
        for (const auto& fault : pending_)
            out_ << fault.file << ":" << fault.line << ": " << fault.message << "\n";
        // Without this a second Flush would print the same faults again, and Language does flush
        // twice.
        pending_.clear();
    }

    // One language folder; `skills` is its skill folder when the language is tagged.
    void Language(const fs::path& folder, const std::optional<fs::path>& skills) {
        std::string language = folder.filename().string();
        if (std::find(quiz::Prefs::LANGUAGES.begin(), quiz::Prefs::LANGUAGES.end(), language) ==
            quiz::Prefs::LANGUAGES.end()) {
            // Nothing inside such a folder is read and it gets no table. The return comes before
            // the flushing guard exists, so this fault is printed by a later Flush.
            Fault(folder, 1, "not one of the game's language folders");
            return;
        }
        // Prints what is queued on every way out from here on, an exception included. On the
        // normal way the Flush before the table has already emptied the queue, so this one adds
        // nothing.
        struct Flushing {
            Linter& linter;
            ~Flushing() { linter.Flush(); }
        } flushing{*this};
        std::array<Rung, kRungs> rungs{};
        // Repeats are looked for within one language. The two maps hold indexes into seen_, so all
        // three must be cleared together.
        seen_.clear();
        exact_.clear();
        byAnswer_.clear();
        for (int rung = 1; rung <= kRungs; ++rung) {
            std::string name = "Questions_" + std::to_string(rung);
            fs::path file = folder / (name + ".txt");
            Rung& stats = rungs[rung - 1];
            auto read = ReadAll(file);
            // Stays as constructed when the file cannot be read. The steps after the checks still
            // run on it, so the rung's skill file is looked at in that case too.
            quiz::QuestionFile parsed;
            if (read.fault == platform::desktop::ReadFault::Missing) {
                Fault(file, 1, "missing: every language has Questions_1.txt to Questions_15.txt");
            } else if (!read.text) {
                Fault(file, 1, "the game does not read it: " + read.why);
            } else {
                parsed = quiz::QuestionFile::Parse(*read.text);
                for (const auto& fault : parsed.faults) Fault(file, fault.line, fault.message);
                if (parsed.RecordCount() == 0) Fault(file, 1, "no complete record");
            }
            stats.records = parsed.RecordCount();
            // Records go in by rung and then by place, so a repeat is reported at the later record
            // and points back to the earlier one.
            for (int r = 0; r < parsed.RecordCount(); ++r) Record(file, parsed, r, stats);
            if (skills) SkillFile(*skills / (name + ".tsv"), file, parsed, stats);
        }
        // Has to wait for the loop to end, as it reads the counts of all the rungs.
        if (options_.strict.count(language) > 0) Strict(folder, skills, rungs);
        // Puts the language's faults ahead of its table in the output.
        Flush();
        Table(language, rungs);
    }

    // The file holds pairs of lines, an old reference and then its new one. It is optional: when
    // it cannot be read, nothing is reported.
    void Mapping(const fs::path& file) {
        auto text = ReadAll(file).text;
        if (!text) return;
        std::vector<std::pair<std::string, int>> lines;
        std::istringstream in(*text);
        std::string raw;
        // Blank lines are dropped from the pairing but still counted, so the numbers reported are
        // those of the file.
        for (int number = 1; std::getline(in, raw); ++number) {
            auto line = platform::Trim(raw);
            if (!line.empty()) lines.emplace_back(std::string(line), number);
        }
        // An odd count means there is at least one line, so back() is valid here.
        if (lines.size() % 2 != 0) Fault(file, lines.back().second, "odd last line without a new reference");
        std::set<std::string> old;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& [line, number] = lines[i];
            if (!IsReference(line))
                Fault(file, number, "\"" + line + "\" is not a reference <file>_<record>");
            // Even indexes are the old references, each of which may appear once. New ones may
            // repeat, so several old references can lead to the same record.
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
            // Goes on all the same: the phrases of a file with an unknown name are checked like
            // the others.
            Fault(file, 1, "not one of the game's languages");
        }
        auto text = ReadAll(file, "i18n/").text;
        // With exceptions turned off, broken JSON gives a discarded value, and an unreadable file
        // gives null. Neither is an object, so both end in the one fault below, and past it `text`
        // is sure to hold a value.
        auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!json.is_object()) {
            Fault(file, 1, "not a JSON object of phrases");
            return;
        }
        for (auto& [name, value] : json.items()) {
            // The parsed JSON has no positions, so the line is found again by searching the raw
            // text for the quoted name.
            int line = LineOf(*text, "\"" + name + "\"");
            if (!value.is_string()) {
                Fault(file, line, "phrase " + name + " is not a text");
                continue;
            }
            const std::string& phrase = value.get_ref<const std::string&>();
            // Has to come before Undrawable, which takes the lead bytes at their word.
            if (CodePoints(phrase) < 0) {
                Fault(file, line, "phrase " + name + " is not valid UTF-8");
                continue;
            }
            for (char32_t cp : Undrawable(phrase)) Fault(file, line, Describe(cp, "phrase " + name));
            auto placeholders = platform::Placeholders(phrase);
            int forms = platform::PluralFormCount(language);
            for (const auto& p : placeholders) {
                // A placeholder with 0 forms is not held to the language's number of forms.
                if (p.forms != 0 && p.forms != forms) {
                    Fault(file, line,
                          "phrase " + name + ": a plural choice of " + std::to_string(p.forms) +
                              (p.forms == 1 ? " form; " : " forms; ") + language + " has " +
                              std::to_string(forms));
                }
            }
            // Null for English itself and when English could not be loaded; the checks above need
            // no comparison and have run by now.
            if (english == nullptr) continue;
            if (!english->contains(name)) {
                Fault(file, line, "phrase " + name + " is not one of English's");
                continue;
            }
            const auto& theirs = (*english)[name];
            // A value in English that is not a text is reported when English.json has its own
            // turn, not once more for each language.
            if (!theirs.is_string()) continue;
            // The sets of numbers are compared, not their order or how often they occur: a
            // translation with "{1} … {0}" matches English's "{0} … {1}".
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
        // The set sorts the numbers and drops repeats, so two texts that use the same ones give
        // equal strings.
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

    // Accepts digits, one underscore and digits: "3_12" passes, while "_4", "7_" and "1_2_3" do
    // not.
    static bool IsReference(std::string_view text) {
        std::size_t cut = text.find('_');
        if (cut == std::string_view::npos || cut == 0 || cut + 1 == text.size()) return false;
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return c == '_' || std::isdigit(static_cast<unsigned char>(c)); }) &&
               text.find('_', cut + 1) == std::string_view::npos;
    }

    void Record(const fs::path& file, const quiz::QuestionFile& parsed, int r, Rung& stats) {
        // A record takes six lines: the question, four answers and the number of the right one.
        // Record 2, counted from 0, starts at index 12 and has its number at 17.
        auto at = static_cast<std::size_t>(r) * 6;
        auto line = [&](std::size_t i) { return parsed.lineNumbers[at + i]; };
        const Limits& limits = options_.limits;
        std::array<int, 4> lengths{};
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string& text = parsed.lines[at + i];
            int length = CodePoints(text);
            // Stored before the validity check, so an answer that is not valid UTF-8 enters the
            // longest-answer test below as -1.
            if (i > 0) lengths[i - 1] = length;
            int limit = i == 0 ? limits.question : limits.answer;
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
                // Each answer is compared with those before it, so the later line gets the fault.
                // Folded keeps punctuation, so "C" and "C++" remain two answers; Normalised would
                // make them the same.
                if (Folded(parsed.lines[at + a]) == Folded(parsed.lines[at + b])) {
                    Fault(file, line(a),
                          "answer " + std::to_string(a) + " repeats answer " + std::to_string(b));
                }
            }
        }
        // The parser keeps only records whose sixth line is 1-4.
        int right = 0;
        std::from_chars(parsed.lines[at + 5].data(),
                        parsed.lines[at + 5].data() + parsed.lines[at + 5].size(), right);
        // from_chars leaves 0 when there is no number to read, and that ends here too. Such a
        // record adds to no position count and takes no part in the repeat checks.
        if (right < 1 || right > 4) return;
        auto r0 = static_cast<std::size_t>(right - 1);
        ++stats.positions[r0];
        bool longest = true;
        // A tie is not the longest. With lengths 5, 9, 9, 3 and answer 2 right, answer 3 is as
        // long, so the record is not counted.
        for (std::size_t k = 0; k < 4; ++k) longest = longest && (k == r0 || lengths[k] < lengths[r0]);
        if (longest) ++stats.longest;
        // The answers start one line after the question: with answer 3 right, r0 is 2 and the text
        // is at index at + 3.
        Repeats(file, line(0), parsed.lines[at], parsed.lines[at + 1 + r0]);
    }

    // The same question anywhere in the language, or nearly the same words with the same right answer.
    void Repeats(const fs::path& file, int line, const std::string& question, const std::string& answer) {
        Seen record{file.string() + ":" + std::to_string(line), Normalised(question), {}, Normalised(answer)};
        // A question of nothing but punctuation normalises to nothing, and any two of them would
        // look the same.
        if (record.question.empty()) return;
        // The value is the index this record will have in seen_, so every path that adds a new
        // question here must also reach the push_back at the end.
        auto [it, fresh] = exact_.emplace(record.question, seen_.size());
        // An exact repeat is not stored, so further copies all point to the first one.
        if (!fresh) {
            Fault(file, line, "the question repeats " + seen_[it->second].where);
            return;
        }
        record.words = WordSet(record.question);
        // Near repeats need the same right answer, so grouping by it keeps the comparisons to a
        // short list.
        auto& sameAnswer = byAnswer_[record.answer];
        for (std::size_t other : sameAnswer) {
            if (NearlySame(record.words, seen_[other].words)) {
                std::string message = "nearly the question of " + seen_[other].where +
                                      ", with the same right answer \"" + answer + "\"";
                if (options_.nearDuplicates) {
                    Fault(file, line, message);
                } else {
                    Note(file, line, message + " (not counted without --near-duplicates)");
                }
                // One message a record is enough: the earliest near match is named and the rest
                // are not looked at.
                break;
            }
        }
        // Must come before the push_back, while the size is still the new record's index. Near
        // repeats are stored too, so later questions are compared with them as well.
        sameAnswer.push_back(seen_.size());
        seen_.push_back(std::move(record));
    }

    // The rung's skill file: a line a record, in the same order, "<skill>\t<question>".
    void SkillFile(const fs::path& file, const fs::path& questions, const quiz::QuestionFile& parsed,
                   Rung& stats) {
        auto read = ReadAll(file);
        if (read.fault == platform::desktop::ReadFault::Missing) {
            Fault(file, 1, "missing: every rung of a language with skills has its skill file");
            return;
        }
        if (!read.text) {
            Fault(file, 1, "not readable: " + read.why);
            return;
        }
        stats.tagged = true;
        // All the rung's records count, not just those matched to a skill. Each missing or wrong
        // line therefore lowers the shares, and together they fall short of 100%.
        stats.tagBase = parsed.RecordCount();
        std::istringstream in(*read.text);
        std::string raw;
        int lines = 0, firstSurplus = 0, differing = 0;
        constexpr int kShownDifferences = 5;  // after a missing or extra line, every later line differs
        for (int number = 1; std::getline(in, raw); ++number) {
            auto line = platform::Trim(raw);
            if (line.empty()) continue;
            // The place of the line among those that are not blank, taken before any check can
            // skip it. A line without a TAB still uses up its record, so the lines after it stay
            // in step.
            int record = lines++;
            // Line numbers start at 1, so 0 can stand for no surplus.
            if (record == parsed.RecordCount()) firstSurplus = number;
            auto tab = line.find('\t');
            if (tab == std::string_view::npos) {
                Fault(file, number, "no TAB: a line is the skill, a TAB and the question");
                continue;
            }
            auto skill = platform::Trim(line.substr(0, tab));
            auto text = platform::Trim(line.substr(tab + 1));
            int index = SkillIndex(skill);
            if (index < 0) {
                std::string all;
                for (auto name : kSkillNames) all += (all.empty() ? "" : ", ") + std::string(name);
                // Does not end the line's checks: the question is still compared, so a line wrong
                // in both halves gets two faults.
                Fault(file, number, "\"" + std::string(skill) + "\" is not a skill; the skills are " + all);
            }
            // Surplus lines have had their TAB and skill checked, but there is no record to
            // compare them with.
            if (record >= parsed.RecordCount()) continue;
            auto at = static_cast<std::size_t>(record) * 6;
            if (text != parsed.lines[at]) {
                if (++differing <= kShownDifferences) {
                    Fault(file, number,
                          "not the question of record " + std::to_string(record + 1) + " (" +
                              questions.filename().string() + ":" + std::to_string(parsed.lineNumbers[at]) +
                              "): \"" + parsed.lines[at] + "\"");
                }
                continue;
            }
            // Reached when the question matches its record, so a line out of place adds to no
            // skill.
            if (index >= 0) ++stats.skills[static_cast<std::size_t>(index)];
        }
        // With 12 differing lines, five are shown one by one and this reports the other 7.
        if (differing > kShownDifferences) {
            Fault(file, 1,
                  std::to_string(differing - kShownDifferences) +
                      " more lines are not the questions at their places");
        }
        if (lines != parsed.RecordCount()) {
            Fault(file, firstSurplus > 0 ? firstSurplus : 1,
                  std::to_string(lines) + (lines == 1 ? " line" : " lines") + " for the " +
                      std::to_string(parsed.RecordCount()) + " records of " + questions.filename().string());
        }
    }

    // What a finished rung holds: enough records, every skill within its bounds, the right answer not
    // too often the longest.
    void Strict(const fs::path& folder, const std::optional<fs::path>& skills,
                const std::array<Rung, kRungs>& rungs) {
        const Shares& wanted = options_.shares;
        if (!skills) Fault(folder, 1, "no skill folder: the skills' shares cannot be checked");
        for (int rung = 1; rung <= kRungs; ++rung) {
            const Rung& stats = rungs[rung - 1];
            std::string name = "Questions_" + std::to_string(rung);
            fs::path file = folder / (name + ".txt");
            // A rung whose file could not be read has no records, so it can be reported here as
            // well as for the read itself.
            if (stats.records < wanted.minRecords) {
                Fault(file, 1,
                      std::to_string(stats.records) + " records; at least " +
                          std::to_string(wanted.minRecords) + " wanted");
            }
            // A share equal to the limit still passes, and the skill bounds below are inclusive in
            // the same way.
            if (stats.Share(stats.longest) > wanted.longestMax) {
                Fault(file, 1,
                      "the right answer is the longest in " + Percent(stats.Share(stats.longest)) +
                          " of the records; at most " + Percent(wanted.longestMax, "%g%%") + " wanted");
            }
            // Without the counts every skill would show as 0%. SkillFile has already reported why
            // they are absent.
            if (!skills || !stats.tagged) continue;
            for (std::size_t k = 0; k < kSkills; ++k) {
                double share = stats.SkillShare(stats.skills[k]);
                if (share < wanted.skillMin || share > wanted.skillMax) {
                    Fault(*skills / (name + ".tsv"), 1,
                          std::string(kSkillNames[k]) + " holds " + Percent(share) + " of the records; " +
                              Percent(wanted.skillMin, "%g%%") + " to " + Percent(wanted.skillMax, "%g%%") +
                              " wanted");
                }
            }
        }
    }

    // A line a rung: records, each skill's count and share (where tagged), the right answer's positions
    // and how often it is strictly the longest answer; then the whole language.
    void Table(const std::string& language, const std::array<Rung, kRungs>& rungs) {
        // One tagged rung is enough to give the whole table its skill columns.
        bool tagged = std::any_of(rungs.begin(), rungs.end(), [](const Rung& r) { return r.tagged; });
        Rung all;
        all.tagged = tagged;
        // The total row works from summed counts, so larger rungs weigh more: 1 of 10 and 30 of 90
        // give 31%, not the average of 10% and 33%.
        for (const Rung& r : rungs) {
            all.records += r.records;
            all.longest += r.longest;
            all.tagBase += r.tagBase;
            for (std::size_t k = 0; k < kSkills; ++k) all.skills[k] += r.skills[k];
            for (std::size_t p = 0; p < 4; ++p) all.positions[p] += r.positions[p];
        }
        char cell[64];
        out_ << language << ": " << all.records << " records\n";
        std::string head = " rung records";
        if (tagged) {
            for (auto name : kSkillHeads) {
                // Each skill column is nine characters wide: this head, the count with its share,
                // and the dash of an untagged rung must keep the same width. The precision is
                // given because a string_view need not end in a null.
                std::snprintf(cell, sizeof cell, " %8.*s", static_cast<int>(name.size()), name.data());
                head += cell;
            }
        }
        out_ << head << " |  pos1  pos2  pos3  pos4 | longest\n";
        auto row = [&](const std::string& label, const Rung& r) {
            std::snprintf(cell, sizeof cell, "%5s %7d", label.c_str(), r.records);
            std::string line = cell;
            if (tagged) {
                for (int count : r.skills) {
                    if (!r.tagged) {
                        line += "        -";
                        continue;
                    }
                    std::snprintf(cell, sizeof cell, " %3d %3.0f%%", count, 100.0 * r.SkillShare(count));
                    line += cell;
                }
            }
            line += " |";
            for (int count : r.positions) {
                std::snprintf(cell, sizeof cell, " %5.1f", 100.0 * r.Share(count));
                line += cell;
            }
            // Stays in `cell` and is written straight after `line`, so nothing may reuse the
            // buffer in between.
            std::snprintf(cell, sizeof cell, " | %6.1f%%", 100.0 * r.Share(r.longest));
            out_ << line << cell << "\n";
        };
        for (int rung = 1; rung <= kRungs; ++rung) row(std::to_string(rung), rungs[rung - 1]);
        row("all", all);
    }

    struct Pending {
        std::string file;
        int line;
        std::string message;
    };
    std::ostream& out_;
    // A reference, not a copy: LintPhrases makes its Options a named local ahead of the linter for
    // this reason.
    const Options& options_;
    // Counts the calls to Fault over the whole run; Flush does not reset it and notes are left
    // out.
    int faults_ = 0;
    // The current language's records, for the repeat checks.
    std::vector<Seen> seen_;
    std::map<std::string, std::size_t> exact_;                  // normalised question → index in seen_
    std::map<std::string, std::vector<std::size_t>> byAnswer_;  // normalised right answer → indexes

    std::vector<Pending> pending_;
};

}  // namespace

int LintPhrases(const fs::path& folder, std::ostream& out) {
    const Options options;
    Linter linter(out, options);
    std::error_code error;
    std::vector<fs::path> files;
    // With an error code the iterator does not throw on a folder it cannot open: the loop runs
    // zero times and the fault below reports it. The file list is then empty, so English is not
    // reported as missing on top.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (error) linter.Fault(folder, 1, "not a folder of phrase files");
    std::sort(files.begin(), files.end());
    // Every language has the phrases English has, and English checks only itself.
    std::optional<nlohmann::json> english;
    fs::path englishFile = folder / "English.json";
    // When the file is read but holds no JSON object, `english` stays empty. Phrases reports that
    // when English.json has its turn, and the other languages go without the comparison.
    if (auto text = ReadAll(englishFile, "i18n/").text) {
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_object()) english = std::move(json);
    } else if (!files.empty()) {
        linter.Fault(englishFile, 1, "missing: the other languages' phrases cannot be checked");
    }
    for (const auto& file : files) {
        // English gets null, as it has nothing to be compared with.
        linter.Phrases(file, english && file.filename() != "English.json" ? &*english : nullptr);
    }
    linter.Flush();
    return linter.faults();
}

int LintQuestionBank(const fs::path& folder, std::ostream& out, const Options& options) {
    Linter linter(out, options);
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
    // A directory is listed in no set order; sorting gives the same order of tables on each run.
    std::sort(languages.begin(), languages.end());
    if (languages.empty()) linter.Fault(folder, 1, "no language folders");
    // The skill files live beside the bank: data/question-skills for data/questions.
    fs::path bank = folder.lexically_normal();
    // A path ending in a slash has an empty last part. Without this step "data/questions/" would
    // have "data/questions" as its parent, and the skills would be sought inside the bank instead
    // of at data/question-skills.
    if (!bank.has_filename()) bank = bank.parent_path();
    fs::path skills = options.skills.value_or(bank.parent_path() / "question-skills");
    std::set<std::string> names;
    for (const auto& language : languages) names.insert(language.filename().string());
    // A skill folder named in the options must exist. The default one may be absent, and the bank
    // is then linted without skills.
    if (options.skills && !fs::is_directory(skills, error)) {
        linter.Fault(skills, 1, "not a folder of skill files");
    } else if (fs::is_directory(skills, error)) {
        for (const auto& entry : fs::directory_iterator(skills, error)) {
            if (entry.is_directory() && names.count(entry.path().filename().string()) == 0)
                linter.Fault(entry.path(), 1, "skills of a language the bank has no folder for");
        }
    }
    for (const auto& name : options.strict) {
        // Language looks at the strict list just for the folders it visits, so a misspelt name
        // would otherwise pass without a word.
        if (names.count(name) == 0)
            linter.Fault(folder / name, 1, "strict checks asked for a language the bank lacks");
    }
    // Prints the faults of the bank as a whole before the first language's faults and table.
    linter.Flush();
    for (const auto& language : languages) {
        // Languages are tagged one by one: one without a folder here gets no skill checks, and no
        // .tsv files are asked of it.
        fs::path tagged = skills / language.filename();
        linter.Language(language,
                        fs::is_directory(tagged, error) ? std::optional<fs::path>(tagged) : std::nullopt);
    }
    linter.Mapping(folder / "portuguese_index_mapping.txt");
    // Mapping queues its faults without printing them, and a last folder that is not a language
    // leaves its fault queued too.
    linter.Flush();
    return linter.faults();
}

}  // namespace qlint
