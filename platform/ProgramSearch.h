#pragma once
#include <string>

namespace platform {

// The path of the executable `name`: itself when it holds a '/', else the first match in
// the folders of PATH (the current folder for an empty entry). A program found in
// skipFolder, or that is skipFolder's program under another name, is passed over, so the
// tool programs never find themselves. Empty when there is none.
std::string FindProgram(const std::string& name, const std::string& skipFolder = "");

// The program a command line runs, after the "X.exe" rule: X.exe runs X when only X exists.
std::string ResolveProgram(const std::string& program);

}  // namespace platform
