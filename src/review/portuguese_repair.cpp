/*
 * Moves the entries of a stored review list to new question positions, once per prefs store. The
 * marker is checked and set first; then the list is loaded and the mapping text parsed into old
 * reference and new position. Each entry's key is rebuilt from its num and index to find its new
 * place. The overload without arguments only fetches the text.
 */
#include "review/portuguese_repair.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "platform/trim.h"
#include "review/review_list.h"

namespace quiz {
namespace {

constexpr std::string_view kMarker = "updateDifficultyForPortuguese";
constexpr int kPortuguese = 9;

// The whole text must be a number: "12x", " 12" and "+12" all give nothing, as does a value too
// large for an int.
std::optional<int> Int(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Cuts at the first underscore: "3_17" gives 3 and 17, while "3_1_7" fails because "1_7" is not a
// number.
std::optional<std::pair<int, int>> Reference(std::string_view text) {
    std::size_t cut = text.find('_');
    if (cut == std::string_view::npos) return std::nullopt;
    auto num = Int(text.substr(0, cut));
    auto index = Int(text.substr(cut + 1));
    if (!num || !index) return std::nullopt;
    return std::pair{*num, *index};
}

std::map<std::string, std::pair<int, int>, std::less<>> ParseMapping(std::string_view mapping) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < mapping.size();) {
        // A last line without a newline ends at the text's size; start then passes that size and
        // the loop stops.
        std::size_t end = std::min(mapping.find('\n', start), mapping.size());
        // Blank lines are dropped before pairing, so they cannot shift which line is old and which
        // is new.
        if (auto line = platform::Trim(mapping.substr(start, end - start)); !line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    std::map<std::string, std::pair<int, int>, std::less<>> map;
    int faults = 0;
    for (std::size_t j = 0; j + 1 < lines.size(); j += 2) {
        auto target = Reference(lines[j + 1]);
        // Each old reference is mapped once; a repeat or an unreadable pair is skipped, the first one holds.
        if (!Reference(lines[j]) || !target || !map.emplace(std::string(lines[j]), *target).second) ++faults;
    }
    if (faults > 0) {
        platform::LogError("Portuguese index mapping: " + std::to_string(faults) +
                           " repeated or unreadable pairs skipped");
    }
    return map;
}

}  // namespace

void PortugueseRepair::UpdateDifficultyForPortuguese(std::string_view mapping) {
    auto& store = platform::PrefsStore();
    if (store.HasKey(kMarker)) return;
    store.SetInt(kMarker, 1);
    ReviewList list = ReviewList::Load(kPortuguese);
    if (list.empty()) return;
    auto map = ParseMapping(mapping);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Each entry moves one step only: with 1_2 to 1_3 and 1_3 to 1_4, the entry at 1_2 goes to
        // 1_3.
        auto it = map.find(std::to_string(list[i].num) + "_" + std::to_string(list[i].index));
        if (it == map.end()) continue;
        list.Update(i, {it->second.first, it->second.second, list[i].yourAnswer});
    }
}

void PortugueseRepair::UpdateDifficultyForPortuguese() {
    auto mapping = platform::ReadResource("questions/portuguese_index_mapping.txt");
    UpdateDifficultyForPortuguese(mapping ? *mapping : std::string());
}

}  // namespace quiz
