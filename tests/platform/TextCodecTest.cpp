/*
 * Tests that platform::Widen decodes UTF-8 into wide text and turns each byte outside a valid
 * sequence into U+DC00 plus that byte, and that platform::Narrow writes UTF-8 back, restoring
 * those escaped bytes exactly. Valid text round-trips both ways, while code values with no UTF-8
 * form narrow to the replacement bytes EF BF BD.
 */
#include <gtest/gtest.h>

#include "platform/TextCodec.h"

namespace {

struct WidenCase {
    const char* name;
    std::string bytes;
    std::wstring text;
};

// A byte that is not part of valid UTF-8 widens to U+DC00 + byte.
std::wstring Escaped(std::initializer_list<unsigned> bytes) {
    std::wstring text;
    // For example, byte 0xE9 becomes 0xDCE9, and 0xE2 0x82 become 0xDCE2 0xDC82.
    for (unsigned b : bytes) text += static_cast<wchar_t>(0xDC00 + b);
    return text;
}

TEST(TextCodec, WidenDecodesUtf8AndEscapesInvalidBytesOneByOne) {
    const WidenCase cases[] = {
        {"ascii", "C:/a/b.vob", L"C:/a/b.vob"},
        {"latin", "/home/j\xC3\xBCrgen/Vid\xC3\xA9os", L"/home/j\u00FCrgen/Vid\u00E9os"},
        {"cyrillic", "\xD0\x92\xD0\xB8\xD0\xB4\xD0\xB5\xD0\xBE", L"\u0412\u0438\u0434\u0435\u043E"},
        {"euro", "\xE2\x82\xAC", L"\u20AC"},
        {"four bytes", "\xF0\x9F\x8E\xAC", std::wstring(1, static_cast<wchar_t>(0x1F3AC))},
        {"latin-1 byte", "caf\xE9.mp4", L"caf" + Escaped({0xE9}) + L".mp4"},
        {"truncated sequence", "a\xE2\x82", L"a" + Escaped({0xE2, 0x82})},
        {"overlong slash", "\xC0\xAF", Escaped({0xC0, 0xAF})},
        {"encoded surrogate", "\xED\xA0\x80", Escaped({0xED, 0xA0, 0x80})},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Escaped({0xF4, 0x90, 0x80, 0x80})},
        {"stray continuation", "\x80x", Escaped({0x80}) + L"x"},
        {"empty", "", L""},
    };
    // Each case is checked in both directions, so Narrow must map every escape back to its own
    // byte.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Widen(c.bytes), c.text) << c.name;
        EXPECT_EQ(platform::Narrow(c.text), c.bytes) << c.name << ": the bytes come back exactly";
    }
    // Every single byte survives, valid or not.
    for (int b = 0; b < 256; ++b) {
        // All 256 byte values are tried, valid ASCII and lone invalid bytes alike.
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(platform::Narrow(platform::Widen(byte)), byte) << b;
    }
}

TEST(TextCodec, NarrowWritesUtf8AndRoundTripsValidText) {
    EXPECT_EQ(platform::Narrow(L"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(platform::Narrow(L"abc"), "abc");
    // The last sample sits on the UTF-8 length boundaries: U+00FF and U+07FF take two bytes,
    // U+0800 and U+FFFF take three, and U+10FFFF is the highest four-byte value.
    const std::wstring samples[] = {L"/home/j\u00FCrgen/Vid\u00E9os", L"\u0412\u0438\u0434\u0435\u043E/\u0424\u0438\u043B\u044C\u043C",
                                    std::wstring(1, static_cast<wchar_t>(0x10FFFF)), L"\u00FF\u0100\u07FF\u0800\uFFFF"};
    for (const auto& text : samples) {
        EXPECT_EQ(platform::Widen(platform::Narrow(text)), text);
    }
}

TEST(TextCodec, NarrowReplacesValuesWithoutUtf8Form) {
    EXPECT_EQ(platform::Narrow(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
    // 0xDC7F would stand for byte 0x7F, but Widen never escapes an ASCII byte, so Narrow treats it
    // as a lone surrogate.
    EXPECT_EQ(platform::Narrow(std::wstring(1, static_cast<wchar_t>(0xDC7F))), "\xEF\xBF\xBD") << "no byte below 0x80 is escaped";
    EXPECT_EQ(platform::Narrow(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
}

}  // namespace
