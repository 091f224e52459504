/*
 * Turns the text of a settings file into key and value strings and hands them to a Settings
 * object. The JSON parser drives a small event reader, which remembers the latest key, stores each
 * scalar under it and stops the parse by returning false. ParseSettingsText gives back either the
 * whole map or a reason, so LoadSettingsFile touches the settings only after the last byte has
 * parsed: a fault at the end of the file leaves them as they were.
 */
#include "platform/desktop/settings_file.h"

#include <nlohmann/json.hpp>

#include "platform/desktop/file_io.h"
#include "platform/log.h"

namespace platform::desktop {
namespace {

using json = nlohmann::json;

// Stops at the first thing that is not a scalar inside the top object, so even a file nested a hundred
// thousand levels deep costs one pass and no recursion.
class FlatObjectReader final : public nlohmann::json_sax<json> {
  public:
    std::map<std::string, std::string> values;
    std::string why;

    bool null() override { return Scalar(std::nullopt); }
    bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return Scalar(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(std::to_string(value)); }
    // Keeps the number as it was spelled: 1.50 stays "1.50", where std::to_string would give
    // "1.500000".
    bool number_float(number_float_t, const string_t& text) override { return Scalar(text); }
    bool string(string_t& value) override { return Scalar(std::move(value)); }
    bool binary(binary_t&) override { return Refuse("holds binary data"); }
    // The top object finds depth_ at 0 and raises it to 1; an object inside it finds 1 and is
    // refused.
    bool start_object(std::size_t) override {
        if (depth_++ == 0) return true;
        return Refuse("the value of \"" + key_.substr(0, 60) +
                      "\" is an object; only texts, numbers and booleans are settings");
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return Refuse("it is an array, not an object");
        return Refuse("the value of \"" + key_.substr(0, 60) +
                      "\" is an array; only texts, numbers and booleans are settings");
    }
    bool end_array() override { return true; }
    bool key(string_t& name) override {
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        return Refuse("it is not JSON (at byte " + std::to_string(position) + ")");
    }

  private:
    // At depth 0 the text is a bare value such as 42, with no key to store it under. A repeated
    // key keeps its last value.
    bool Scalar(std::optional<std::string> value) {
        if (depth_ == 0) return Refuse("it is not an object");
        if (value) {
            values[key_] = std::move(*value);
        } else {
            // A null also undoes an earlier value: {"a": 1, "a": null} leaves a unset.
            values.erase(key_);
        }
        return true;
    }
    // The false goes back to the parser and ends the parse; the first reason given is the one
    // kept.
    bool Refuse(std::string message) {
        if (why.empty()) why = std::move(message);
        return false;
    }

    int depth_ = 0;
    std::string key_;
};

}  // namespace

std::optional<std::map<std::string, std::string>> ParseSettingsText(std::string_view text, std::string* why) {
    FlatObjectReader reader;
    bool ok = json::sax_parse(text.begin(), text.end(), &reader);
    if (!ok || !reader.why.empty()) {
        if (why != nullptr) *why = reader.why.empty() ? "it is not JSON" : reader.why;
        return std::nullopt;
    }
    return std::move(reader.values);
}

void LoadSettingsFile(const std::filesystem::path& file, Settings& settings) {
    FileText read = ReadRegularFile(file, kSettingsFileMaxBytes);
    if (read.fault == ReadFault::Missing) return;
    // Starts as the read's own reason; a failed parse replaces it, so the one log line below
    // serves both.
    std::string why = read.why;
    std::optional<std::map<std::string, std::string>> values;
    if (read.text) values = ParseSettingsText(*read.text, &why);
    if (!values) {
        LogError("settings file " + file.string() + " is not used (" + why + "); the defaults are");
        return;
    }
    for (auto& [key, value] : *values) settings.Set(key, value);
}

}  // namespace platform::desktop
