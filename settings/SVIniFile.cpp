/*
 * Reads and writes the in-memory INI dialect. Load reads the whole file, capped at kMaxFileBytes,
 * then parses it line by line, gathering the pairs of the current section in pending and storing
 * them when the next header or the end arrives. Save serialises the sections in map order and
 * writes them atomically. Names are ordered by SVIniNameLess, which compares UTF-16 code units
 * through ToUtf16.
 */
#include "settings/SVIniFile.h"

#include <sstream>

#include "platform/FileIo.h"
#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"

namespace {

std::u16string ToUtf16(const std::wstring& text) {
    std::u16string units;
    for (wchar_t w : text) {
        const char32_t c = static_cast<char32_t>(w);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // U+1F600 gives 0xF600 after the subtraction: 0xF600 >> 10 is 0x3D, giving 0xD83D, and
            // 0xF600 & 0x3FF is 0x200, giving 0xDE00.
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

std::string Serialise(const SVIniFile& ini) {
    std::string out;
    for (const auto& [name, section] : ini.sections) {
        out += "[" + platform::Narrow(name) + "]\n";
        for (const auto& [key, value] : section.values) {
            out += platform::Narrow(key) + "=" + platform::Narrow(value) + "\n";
        }
        out += "\n";
    }
    return out;
}

}  // namespace

bool SVIniNameLess::operator()(const std::wstring& a, const std::wstring& b) const {
    // Code points below U+10000 compare the same as their code units; only the rest differ.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // The first differing character decides. U+10000 begins with 0xD800, so it sorts before
        // U+FFFD here, though its code point is larger.
        if (a[i] != b[i]) return ToUtf16(a.substr(i)) < ToUtf16(b.substr(i));
    }
    return a.size() < b.size();
}

bool SVIniFile::Load(const std::wstring& path) {
    sections.clear();
    std::string content;
    lastRead = platform::ReadRegularFile(platform::Narrow(path), kMaxFileBytes, content);
    if (lastRead != platform::FileReadResult::ok) return false;
    std::istringstream file(content);

    std::wstring current;
    SVIniFileValue pending;
    std::string raw;
    // getline reads a line of any length whole, so a long line never spills into the next.
    while (std::getline(file, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::wstring line = platform::Widen(raw);
        if (!line.empty() && line[0] == L'[') {
            // A section with no pairs is never stored, pairs before any header fall under the
            // empty name, and a repeated header replaces the earlier section's pairs.
            if (!pending.values.empty()) sections[current] = pending;
            pending.values.clear();
            // Drops the first and last characters whatever they are: "[Format]" gives "Format",
            // and "[" gives an empty name.
            current = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::wstring();
            continue;
        }
        const size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) continue;
        // Splits at the first '=': "a=b=c" gives key "a" and value "b=c", and a repeated key keeps
        // its last value.
        pending.values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    if (!pending.values.empty()) sections[current] = pending;
    return true;
}

bool SVIniFile::Save(const std::wstring& path) const {
    CreateFolders(WithoutTrailingBackslash(FolderOf(path)));
    return platform::WriteFileAtomically(platform::Narrow(path), Serialise(*this), 0644);
}
