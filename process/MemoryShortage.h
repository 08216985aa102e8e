#pragma once
#include <string>

// Whether a tool's line says the system (or a limit such as ulimit -v) left it no memory: the
// loader failing to map a library, an allocation refused. Such a tool is no judge of a file.
bool LineSaysOutOfMemory(const std::string& line);

// What the front ends say then.
constexpr const wchar_t* kOutOfMemoryText =
    L"there was not enough memory for the encoder (is a memory limit such as ulimit -v set too low?)";
