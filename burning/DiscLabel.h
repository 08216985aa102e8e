#pragma once
#include <string>

// A disc label the image maker takes and every player shows: at most 32 bytes of plain
// printable ASCII. Accented Latin letters lose their accents, other characters (and bytes of a
// name that is not UTF-8) are dropped, runs of blanks become one; nothing left is "DVD". An
// empty label stays empty (the image then has none).
std::wstring ValidDiscLabel(const std::wstring& label);

// How many bytes the label keeps as plain text, before it is cut to 32.
size_t PlainLabelLength(const std::wstring& label);

// The note for the user when the label had to change, or "" when it did not.
std::wstring DiscLabelNote(const std::wstring& given, const std::wstring& valid);
