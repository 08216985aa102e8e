#pragma once
#include <string>

// Makes a private temporary folder the test program's HOME and XDG folders, so no test ever
// reads or writes the real user's settings, log or documents; "" when it cannot be made.
std::string MakePrivateHome();
// Removes it with everything in it.
void RemovePrivateHome(const std::string& home);
