/*
 * Turns a list of wrong answers into JSON text and back, where reading gives an empty list for an
 * empty text or an object without the list, and no result for malformed JSON or a wrong shape.
 */
#include "review/review_questions.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace quiz {
namespace {
int Field(const nlohmann::json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_number_integer()) return 0;
    auto value = it->get<std::int64_t>();
    // Checked as 64 bits before narrowing, so 3000000000 gives 0 and not a wrapped number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}
}  // namespace

std::string ReviewQuestions::ToJson() const {
    // ordered_json keeps the fields in declaration order, as readers of the stored text expect.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& q : listQuestions) {
        nlohmann::ordered_json entry;
        entry["num"] = q.num;
        entry["index"] = q.index;
        entry["yourAnswer"] = q.yourAnswer;
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json document;
    document["listQuestions"] = std::move(list);
    return document.dump();
}

std::optional<ReviewQuestions> ReviewQuestions::FromJson(std::string_view text) {
    ReviewQuestions result;
    if (text.empty()) return result;
    // With exceptions off, a syntax error comes back as a discarded value, which the next line
    // tests.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto list = json.find("listQuestions");
    if (list == json.end()) return result;
    if (!list->is_array()) return std::nullopt;
    for (const auto& entry : *list) {
        // One entry that is no object rejects the whole text; an object with bad fields stays,
        // with 0 in them.
        if (!entry.is_object()) return std::nullopt;
        result.listQuestions.push_back(
            {Field(entry, "num"), Field(entry, "index"), Field(entry, "yourAnswer")});
    }
    return result;
}

}  // namespace quiz
