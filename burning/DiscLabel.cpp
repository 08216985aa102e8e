/*
 * Turns a user's label into plain printable ASCII through Plain and PlainText, then ValidDiscLabel
 * cuts that text to 32 characters and DiscLabelNote compares the given and the valid label to tell
 * the user what changed.
 */
#include "burning/DiscLabel.h"

namespace {

// Compared with a count of wide characters; every kept character is below 0x7F, so characters and
// bytes agree.
constexpr size_t kMostLabelBytes = 32;

// U+00C0 to U+00FF without their accents ('\0': no plain letter).
const char kLatin1Plain[] =
    "AAAAAAACEEEEIIII"     // C0-CF
    "DNOOOOO\0OUUUUY\0s"   // D0-DF (x and thorn dropped, sharp s as s)
    "aaaaaaaceeeeiiii"     // E0-EF
    "dnooooo\0ouuuuy\0y";  // F0-FF

// Returns the plain character for c, a blank for a no-break space or a tab, or 0 when c is to be
// dropped.
wchar_t Plain(wchar_t c) {
    if (c >= 0x20 && c < 0x7F) return c;
    // Indexed by c - 0xC0; a '\0' entry gives 0, so that character is dropped.
    if (c >= 0xC0 && c <= 0xFF) return static_cast<wchar_t>(static_cast<unsigned char>(kLatin1Plain[c - 0xC0]));
    if (c == 0xA0 || c == L'\t') return L' ';
    return 0;
}

std::wstring PlainText(const std::wstring& label) {
    std::wstring plain;
    for (wchar_t c : label) {
        const wchar_t p = Plain(c);
        if (p == 0) continue;
        // Leading blanks and a blank after a blank are skipped, so a run of blanks becomes one.
        if (p == L' ' && (plain.empty() || plain.back() == L' ')) continue;
        plain += p;
    }
    while (!plain.empty() && plain.back() == L' ') plain.pop_back();
    return plain;
}

}  // namespace

size_t PlainLabelLength(const std::wstring& label) { return PlainText(label).size(); }

std::wstring ValidDiscLabel(const std::wstring& label) {
    if (label.empty()) return label;  // no label at all: the image has none
    std::wstring valid = PlainText(label);
    // Cutting can leave a blank at the end, e.g. a 33-character text with a blank at index 31,
    // hence the second trim.
    if (valid.size() > kMostLabelBytes) valid.resize(kMostLabelBytes);
    while (!valid.empty() && valid.back() == L' ') valid.pop_back();
    // A label that had characters but none of them plain ends up here as "DVD", unlike an empty
    // label, which stays empty.
    return valid.empty() ? L"DVD" : valid;
}

std::wstring DiscLabelNote(const std::wstring& given, const std::wstring& valid) {
    if (given == valid) return L"";
    return L"The disc label \"" + given + L"\" became \"" + valid +
           L"\": a disc label holds at most 32 plain letters, digits and signs, without accents.";
}
