#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Reads a number the way a stream extraction of an integer does: leading white space
// skipped, an optional sign and the digits up to the first other character. A value beyond
// 64 bits stays at the end of the range. Nothing when the text does not start with a number.
std::optional<int64_t> LeadingInteger(const std::string& text);
// The same, 0 without a number.
int64_t ExtractInteger(const std::string& text);

// The value kept within [low, high].
int64_t ClampInteger(int64_t value, int64_t low, int64_t high);

// Reads the longest leading decimal number (leading white space skipped, an optional sign,
// digits, a point and a fraction, an exponent) in the C locale whatever the program's locale;
// 0 without one ("12.5e" is 12.5, "nan" is 0). Too large a value stays at the end of the
// range, too small a one is 0.
double ReadDecimal(const std::string& text);
// The same, kept within the range of a float.
float ReadDecimalFloat(const std::string& text);

// "1:02:05": whole hours, minutes and seconds (the fraction dropped; below 0 is 0:00:00).
std::string ClockText(double seconds);
// A size for people: "4.71 GB", "15.6 MB", "512 kB".
std::string ByteSizeText(uint64_t bytes);

}  // namespace platform
