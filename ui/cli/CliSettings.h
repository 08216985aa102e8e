#pragma once
#include <string>
#include <vector>

#include "ui/cli/CliOptions.h"

// The settings a run starts from: the --settings file (which must exist), else the user's
// settings file, else the program's defaults with the TV standard and the screen format
// automatic. Values the file holds that mean nothing are reported and replaced.
// False (and why) when a --settings file is missing.
bool LoadCliSettings(const CliOptions& options, CliDefaults& defaults, std::vector<std::string>& warnings, std::string& error);
