/*
 * Parses and formats numbers without the locale or exceptions. Integers are scanned by hand and
 * saturate at the ends of the range; decimals are measured by DecimalPrefix and converted by
 * from_chars; the text helpers turn durations and byte counts into short display strings.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace platform {

std::optional<int64_t> LeadingInteger(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\r\n\v\f");
    if (i == std::string::npos) return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // The bound is checked before multiplying, so value * 10 + digit never overflows: with
        // value 922337203685477580 and digit 8 the bound is 922337203685477579, so the result
        // saturates, while digit 7 still fits and gives the maximum exactly.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

int64_t ExtractInteger(const std::string& text) { return LeadingInteger(text).value_or(0); }

int64_t ClampInteger(int64_t value, int64_t low, int64_t high) { return value < low ? low : value > high ? high : value; }

namespace {

// Length of the longest leading decimal number: sign, digits, point, fraction, exponent.
size_t DecimalPrefix(const std::string& text, size_t start) {
    size_t i = start;
    auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A sign or a point without any digit, such as "-", "." or "+.", is no number.
    if (mantissa == 0) return 0;
    const size_t beforeExponent = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent marker without digits is not part of the number: "12.5e" and "12.5e+" both
        // give a length of 4.
        if (digits() == 0) i = beforeExponent;
    }
    return i - start;
}

}  // namespace

double ReadDecimal(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n\v\f");
    if (start == std::string::npos) return 0;
    const size_t length = DecimalPrefix(text, start);
    if (length == 0) return 0;
    const bool negative = text[start] == '-';
    // from_chars takes no '+' and never looks at the locale.
    const size_t from = text[start] == '+' || negative ? start + 1 : start;
    const char* first = text.data() + from;
    const char* last = text.data() + start + length;
    double value = 0;
    const std::errc error = std::from_chars(first, last, value).ec;
    if (error == std::errc::result_out_of_range) {
        // Out of range either way: tiny with a negative exponent, else huge.
        const std::string number(first, last);
        // The sign has been stripped here, so "1e-400" counts as tiny and becomes 0, while "1e400"
        // becomes the largest double.
        const size_t exponent = number.find_first_of("eE");
        const bool tiny = exponent != std::string::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
        value = tiny ? 0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

float ReadDecimalFloat(const std::string& text) {
    constexpr double limit = std::numeric_limits<float>::max();
    const double value = ReadDecimal(text);
    // The value is clamped while still a double, because converting a double beyond a float's
    // range to float is undefined.
    return static_cast<float>(value > limit ? limit : value < -limit ? -limit : value);
}

std::string ClockText(double seconds) {
    // Any duration a probe can report stays printable.
    const long long total = !(seconds > 0) ? 0 : seconds > 3.6e12 ? 3600000000000LL : static_cast<long long>(seconds);
    char text[48];
    // NaN also fails the seconds > 0 test and prints 0:00:00. For example, 3725.9 truncates to
    // 3725 and prints "1:02:05"; the hours field has no fixed width.
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::string ByteSizeText(uint64_t bytes) {
    char text[32];
    // Units are decimal: 4,710,000,000 bytes give "4.71 GB"; below a million, 512,000 bytes give
    // "512 kB" and 400 bytes round to "0 kB".
    if (bytes >= 1000ULL * 1000 * 1000) {
        std::snprintf(text, sizeof text, "%.2f GB", static_cast<double>(bytes) / 1e9);
    } else if (bytes >= 1000ULL * 1000) {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1e3);
    }
    return text;
}

}  // namespace platform
