#pragma once
// The remembered wrong answers of one language: references to questions, never their texts. Stored as
// {"listQuestions":[{"num":3,"index":41,"yourAnswer":2},...]}, fields in this order, no white space.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

struct ReviewQuestion {
    int num = 0;         // the question's file number
    int index = 0;       // its record number in that file
    int yourAnswer = 0;  // the answer the player chose, 1–4

    bool operator==(const ReviewQuestion&) const = default;
};

struct ReviewQuestions {
    // Oldest first.
    std::vector<ReviewQuestion> listQuestions;

    std::string ToJson() const;
    // An empty text is an empty list; none when the text is not such a document. A field that is missing
    // or not a 32-bit integer reads as 0.
    static std::optional<ReviewQuestions> FromJson(std::string_view text);
};

}  // namespace quiz
