#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A small reader of JSON text, enough for what ffprobe prints: objects, arrays, strings
// with their escapes, numbers (kept as their text), true, false and null.
namespace tools {

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    std::string text;  // a string's value, a number's text, "true" or "false"
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // The member of that name (the first), or null when there is none.
    const JsonValue* Member(const std::string& name) const;
};

// The value the whole text holds; nullopt when it is not one valid JSON value.
std::optional<JsonValue> ParseJson(const std::string& text);

}  // namespace tools
