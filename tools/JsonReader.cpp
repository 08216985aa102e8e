/*
 * Parses JSON text by recursive descent. A Reader holds a reference to the text and a cursor, and
 * Value looks at the next character to pick Object, Array, String, a literal word or Number; each
 * of these moves the cursor past what it consumed. A depth count passed down every call caps
 * nesting, so deeply nested input fails instead of using up the stack. ParseJson accepts the text
 * only when one value parses and nothing but blanks follows it, and Member looks up an object's
 * member by scanning the members in order.
 */
#include "tools/JsonReader.h"

#include <cstdint>

#include "platform/TextCodec.h"

namespace tools {
namespace {

// The top value is depth 0, so Value fails on anything nested more than 64 levels below it.
constexpr int kMaxDepth = 64;

class Reader {
public:
    explicit Reader(const std::string& text) : text(text) {}

    // Expects `out` to be a freshly constructed value. On failure the cursor and `out` are left
    // part way, and callers only pass the false upward.
    bool Value(JsonValue& out, int depth) {
        SkipBlanks();
        if (depth > kMaxDepth || at >= text.size()) return false;
        const char c = text[at];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::string;
            return String(out.text);
        }
        // Word moves the cursor only when it matches, so both literals can be tried in turn, and
        // `c` tells which one matched.
        if (Word("true") || Word("false")) {
            out.kind = JsonValue::Kind::boolean;
            out.text = c == 't' ? "true" : "false";
            return true;
        }
        // A null leaves `out` untouched, so its kind reads as null only because every caller
        // passes a default JsonValue.
        if (Word("null")) return true;
        // Anything else is tried as a number, which fails when not even one digit-like character
        // follows an optional minus sign.
        out.kind = JsonValue::Kind::number;
        return Number(out.text);
    }

    // Skipping blanks first lets the text end in white space.
    bool AtEnd() {
        SkipBlanks();
        return at == text.size();
    }

private:
    void SkipBlanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    }

    bool Take(char c) {
        SkipBlanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    bool Word(const char* word) {
        const std::string w = word;
        if (text.compare(at, w.size(), w) != 0) return false;
        at += w.size();
        return true;
    }

    // Called with the cursor on the '{'. Each member must start with a quoted name, so a trailing
    // comma before '}' fails on the next pass of the loop.
    bool Object(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::object;
        ++at;
        if (Take('}')) return true;
        do {
            SkipBlanks();
            std::string name;
            JsonValue value;
            if (at >= text.size() || text[at] != '"' || !String(name) || !Take(':') || !Value(value, depth + 1)) return false;
            out.members.emplace_back(std::move(name), std::move(value));
        } while (Take(','));
        return Take('}');
    }

    // Called with the cursor on the '['. "[1,]" fails because Value then meets ']' and Number
    // finds no digits.
    bool Array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::array;
        ++at;
        if (Take(']')) return true;
        do {
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            out.items.push_back(std::move(value));
        } while (Take(','));
        return Take(']');
    }

    // Needs four hex digits in either case, and fails when fewer characters remain or one is not a
    // hex digit.
    bool Hex4(uint32_t& value) {
        if (at + 4 > text.size()) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text[at++];
            value <<= 4;
            if (h >= '0' && h <= '9') value |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') value |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') value |= static_cast<uint32_t>(h - 'A' + 10);
            else return false;
        }
        return true;
    }

    // Called with the cursor on the opening quote and appends the decoded content to `out`. Raw
    // bytes below 0x20 are rejected, as JSON requires, and text with no closing quote fails at the
    // end of the loop.
    bool String(std::string& out) {
        ++at;  // the opening quote
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) return false;
            const char e = text[at++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xD800 && code < 0xDC00 && text.compare(at, 2, "\\u") == 0) {
                        at += 2;
                        uint32_t low = 0;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    // Each code point goes to platform::Narrow as a one-character wide string.
                    out += platform::Narrow(std::wstring(1, static_cast<wchar_t>(code)));
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    // Takes the longest run of digits, '.', 'e', 'E', '+' and '-' after an optional minus and
    // keeps it as text without checking JSON's number grammar. A lone "-" fails.
    bool Number(std::string& out) {
        const size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        const size_t digits = at;
        while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.' || text[at] == 'e' ||
                                    text[at] == 'E' || text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (at == digits) return false;
        out = text.substr(start, at - start);
        return true;
    }

    // Only a reference, so the Reader must not outlive the string it was given; ParseJson keeps
    // both in one scope.
    const std::string& text;
    size_t at = 0;
};

}  // namespace

// With duplicate names the first one wins, and the later ones cannot be reached through this
// lookup.
const JsonValue* JsonValue::Member(const std::string& name) const {
    for (const auto& [key, value] : members) {
        if (key == name) return &value;
    }
    return nullptr;
}

std::optional<JsonValue> ParseJson(const std::string& text) {
    Reader reader(text);
    JsonValue value;
    if (!reader.Value(value, 0) || !reader.AtEnd()) return std::nullopt;
    return value;
}

}  // namespace tools
