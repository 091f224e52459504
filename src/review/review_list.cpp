#include "review/review_list.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/log.h"
#include "platform/store.h"
#include "records/prefs.h"

namespace quiz {
namespace {

std::string EntryText(const ReviewQuestion& q) {
    nlohmann::ordered_json entry;
    entry["num"] = q.num;
    entry["index"] = q.index;
    entry["yourAnswer"] = q.yourAnswer;
    return entry.dump();
}

std::optional<ReviewQuestion> ParseEntry(const std::string& text) {
    // An entry reads as a document of one, so both forms share one reader.
    auto document = ReviewQuestions::FromJson("{\"listQuestions\":[" + text + "]}");
    if (!document || document->listQuestions.size() != 1) return std::nullopt;
    return document->listQuestions.front();
}

// "<first> <next>" with 0 ≤ first ≤ next.
std::optional<std::pair<int, int>> ParseRange(std::string_view text) {
    auto space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    };
    auto first = number(text.substr(0, space));
    auto next = number(text.substr(space + 1));
    if (!first || !next || *first < 0 || *first > *next) return std::nullopt;
    return std::pair{*first, *next};
}

std::string DocumentKey(int language) {
    return "review_questions_" + std::to_string(language);
}

// Entries further below `next` than this are never looked for: a damaged counter costs a bounded scan.
constexpr int kScanSpan = 4 * ReviewList::kMaxEntries;
// No list gets anywhere near this many wrong answers; a counter past it is damaged, and the list is
// renumbered from 0 before the counter could overflow.
constexpr int kCounterLimit = 1'000'000'000;

}  // namespace

std::string ReviewList::Key(int n) const {
    return DocumentKey(language_) + "." + std::to_string(n);
}

std::string ReviewList::RangeKey() const {
    return DocumentKey(language_) + ".range";
}

void ReviewList::Write(int n, const ReviewQuestion& question) const {
    platform::PrefsStore().SetString(Key(n), EntryText(question));
}

void ReviewList::SaveRange(int first, int next) {
    first_ = first;
    next_ = next;
    platform::PrefsStore().SetString(RangeKey(), std::to_string(first_) + " " + std::to_string(next_));
}

ReviewList ReviewList::Load(int language) {
    ReviewList list;
    list.language_ = language;
    auto& store = platform::PrefsStore();
    std::string range = store.GetString(list.RangeKey(), "0 0");
    auto parsed = ParseRange(range);
    if (!parsed) {
        platform::LogError("review list " + std::to_string(language) + ": damaged range '" +
                           range.substr(0, 40) + "'; the list starts empty");
        // Past every number the damaged range could have meant, so no old entry comes back by chance.
        parsed = std::pair{kCounterLimit + 1, kCounterLimit + 1};
    }
    list.first_ = parsed->first;
    list.next_ = parsed->second;
    int unreadable = 0;
    for (int n = std::max(list.first_, list.next_ - kScanSpan); n < list.next_; ++n) {
        std::string text = store.GetString(list.Key(n), "");
        if (text.empty()) continue;
        if (auto question = ParseEntry(text)) {
            list.entries_.emplace_back(n, *question);
        } else {
            ++unreadable;
        }
    }
    if (unreadable > 0) {
        platform::LogError("review list " + std::to_string(language) + ": " + std::to_string(unreadable) +
                           " unreadable entries skipped");
    }
    if (store.HasKey(DocumentKey(language))) list.MigrateDocument();
    // Many gaps (entries removed one by one): renumber once, so loading stays a short scan.
    if (list.next_ - list.first_ > 2 * kMaxEntries || list.next_ > kCounterLimit)
        list.Renumber(list.questions());
    return list;
}

void ReviewList::MigrateDocument() {
    auto& store = platform::PrefsStore();
    std::string key = DocumentKey(language_);
    std::string text = store.GetString(key, "");
    auto document = ReviewQuestions::FromJson(text);
    if (!document) {
        platform::LogError("review list " + std::to_string(language_) +
                           ": the stored list cannot be read; it is kept aside as " + key + ".unreadable");
        store.SetString(key + ".unreadable", text);
        store.DeleteKey(key);
        return;
    }
    // The entries go in above the range, the range moves over them in one write, then the document goes:
    // a stop at any point loses nothing, and a document found again beside a range that already holds it
    // is only deleted.
    const auto& old = document->listQuestions;
    // What a finished move of the document left: its newest entries, up to the bound, first in the list.
    std::size_t kept = std::min(old.size(), static_cast<std::size_t>(kMaxEntries));
    bool alreadyMoved = entries_.size() >= kept &&
                        std::equal(old.end() - static_cast<std::ptrdiff_t>(kept), old.end(), entries_.begin(),
                                   [](const ReviewQuestion& q, const auto& e) { return q == e.second; });
    if (!alreadyMoved) {
        // The document is older than any entry: its questions go first, then the entries already here.
        std::vector<ReviewQuestion> merged = old;
        for (const auto& entry : entries_) merged.push_back(entry.second);
        if (merged.size() > static_cast<std::size_t>(kMaxEntries))
            merged.erase(merged.begin(), merged.end() - kMaxEntries);
        Renumber(merged);
    }
    store.DeleteKey(key);
}

void ReviewList::Renumber(const std::vector<ReviewQuestion>& questions) {
    // Numbers above the range are free, so until the range moves in one write the old numbering holds.
    // A damaged, huge counter starts again from 0, far below the entries it covered.
    int start = next_ > kCounterLimit ? 0 : next_;
    std::vector<std::pair<int, ReviewQuestion>> renumbered;
    int n = start;
    for (const auto& q : questions) {
        renumbered.emplace_back(n, q);
        Write(n++, q);
    }
    auto old = std::move(entries_);
    SaveRange(start, n);
    for (const auto& entry : old) platform::PrefsStore().DeleteKey(Key(entry.first));
    entries_ = std::move(renumbered);
}

std::vector<ReviewQuestion> ReviewList::questions() const {
    std::vector<ReviewQuestion> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.second);
    return out;
}

void ReviewList::Record(const ReviewQuestion& question) {
    if (language_ < 0) *this = Load(Prefs::LanguageIndex());
    // A second wrong answer to the same question after a continue keeps one entry, with the latest answer.
    if (!entries_.empty() && entries_.back().second.num == question.num &&
        entries_.back().second.index == question.index) {
        entries_.back().second = question;
        Write(entries_.back().first, question);
        return;
    }
    // The entry goes in above the range, then the range takes it (and lets the oldest go when the list is
    // full) in one write, then the entry let go is deleted: a stop in between leaves at worst an entry
    // outside the range, which nothing reads.
    Write(next_, question);
    entries_.emplace_back(next_, question);
    std::optional<int> dropped;
    if (entries_.size() > static_cast<std::size_t>(kMaxEntries)) {
        dropped = entries_.front().first;
        entries_.erase(entries_.begin());
    }
    SaveRange(entries_.front().first, next_ + 1);
    if (dropped) platform::PrefsStore().DeleteKey(Key(*dropped));
}

void ReviewList::Update(std::size_t position, const ReviewQuestion& question) {
    if (position >= entries_.size()) return;
    entries_[position].second = question;
    Write(entries_[position].first, question);
}

void ReviewList::Remove(std::size_t position) {
    if (position >= entries_.size()) return;
    int n = entries_[position].first;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    if (position == 0) SaveRange(entries_.empty() ? next_ : entries_.front().first, next_);
    platform::PrefsStore().DeleteKey(Key(n));
}

}  // namespace quiz
