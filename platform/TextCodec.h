#pragma once
#include <string>

// All widening and narrowing of text goes through here. The 8-bit encoding is UTF-8;
// a byte that is not valid UTF-8 widens to U+DC00 + byte and narrows back to the byte, so
// a name in any legacy encoding (a Latin-1 "caf\xE9.mp4") survives the round trip exactly.
namespace platform {

std::wstring Widen(const std::string& bytes);
std::string Narrow(const std::wstring& text);

}  // namespace platform
