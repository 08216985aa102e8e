#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "platform/NumberText.h"

namespace {

// Decimals from tools and files: the longest leading number, in the C locale whatever the
// program's locale, and nothing beyond the range of its type.
TEST(NumberText, DecimalsTakeTheLongestLeadingNumber) {
    const double huge = std::numeric_limits<double>::max();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5e", 12.5}, {"12.5e+", 12.5}, {"1e40", 1e40}, {"1e400", huge}, {"-1e400", -huge},  {"1e-400", 0}, {"  3.25xyz", 3.25},
        {"abc", 0},      {"", 0},          {".5", 0.5},    {"5.", 5},       {"-.5e1", -5},      {"+2", 2},     {"nan", 0},
        {"inf", 0},      {"1,5", 1},       {"-", 0},       {".", 0},        {"5400.5", 5400.5}, {"0x10", 0},   {"2.5E-1s", 0.25},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ReadDecimal(c.text), c.value) << c.text;

    EXPECT_EQ(platform::ReadDecimalFloat("1e40"), std::numeric_limits<float>::max());
    EXPECT_EQ(platform::ReadDecimalFloat("-1e40"), -std::numeric_limits<float>::max());
    EXPECT_EQ(platform::ReadDecimalFloat("1.777778"), 1.777778f);

    // A locale whose decimal separator is a comma changes nothing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_EQ(platform::ReadDecimal("12.5"), 12.5);
        std::setlocale(LC_NUMERIC, "C");
    }
}

// Every integer the program reads from a tool or a file goes through here: the probe's
// fields, the settings, the recorder's speeds and tracks, the image size, the version file.
TEST(NumberText, IntegersReadAsAStreamExtractionWould) {
    const struct {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {{" 42x", 42},
                 {"-7", -7},
                 {"+8", 8},
                 {"x1", std::nullopt},
                 {"", std::nullopt},
                 {"-", std::nullopt},
                 {"+ 5", std::nullopt},
                 {"\t\n12", 12},
                 {"007", 7},
                 {"1200 of", 1200},
                 {"99999999999999999999", INT64_MAX},
                 {"-99999999999999999999", INT64_MIN}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::LeadingInteger(c.text), c.value) << c.text;
        EXPECT_EQ(platform::ExtractInteger(c.text), c.value.value_or(0)) << c.text;
    }
    EXPECT_EQ(platform::ClampInteger(platform::ExtractInteger("4294967296"), INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(NumberText, ClockText) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00:00"},        {59.9, "0:00:59"}, {3725.9, "1:02:05"},
                 {360000, "100:00:00"}, {-5, "0:00:00"},   {1e30, "1000000000:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(platform::ClockText(c.seconds), c.text) << c.seconds;
}

}  // namespace
