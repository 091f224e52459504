#pragma once
// The stored review list of one language, one store entry per remembered question, so that a wrong answer
// writes one entry and never the whole list:
//   "review_questions_<lang>.<n>"      one entry, {"num":3,"index":41,"yourAnswer":2}
//   "review_questions_<lang>.range"    "<first> <next>": the entries are those numbered first ≤ n < next
// Entries removed in between leave gaps that loading skips. The list keeps at most kMaxEntries entries;
// a new one beyond that pushes the oldest out. An entry is written before the range takes it in, and the
// range is one value, so a stop at any moment leaves the list as it was before or after the change.
//
// Profiles from before keep the whole list as one JSON document under "review_questions_<lang>". The first
// load of that language moves it into entries, oldest first, and deletes the document; a document that
// cannot be read is kept as it was under "review_questions_<lang>.unreadable" and the list starts empty.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "review/review_questions.h"

namespace quiz {

class ReviewList {
  public:
    static constexpr int kMaxEntries = 500;

    ReviewList() = default;
    // The list of a language index as stored.
    static ReviewList Load(int language);

    int language() const { return language_; }
    std::vector<ReviewQuestion> questions() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const ReviewQuestion& operator[](std::size_t position) const { return entries_[position].second; }

    // A wrong answer: when the newest entry is the same question it takes the new answer, otherwise the
    // question is added as the newest (and the oldest goes when the list is full). A list that was never
    // loaded loads the current language's first.
    void Record(const ReviewQuestion& question);
    // Changes the entry at `position` in place.
    void Update(std::size_t position, const ReviewQuestion& question);
    void Remove(std::size_t position);

    // The whole list as the one JSON document of older profiles.
    std::string ToJson() const { return ReviewQuestions{questions()}.ToJson(); }

  private:
    std::string Key(int n) const;
    std::string RangeKey() const;
    void Write(int n, const ReviewQuestion& question) const;
    void SaveRange(int first, int next);
    void MigrateDocument();
    // Stores `questions` as the whole list under fresh numbers.
    void Renumber(const std::vector<ReviewQuestion>& questions);

    int language_ = -1;
    int first_ = 0;
    int next_ = 0;
    // (n, question), oldest first.
    std::vector<std::pair<int, ReviewQuestion>> entries_;
};

}  // namespace quiz
