#pragma once
#include <string>
#include <vector>

#include "settings/VidorraSetting.h"

// The one reading of the settings file that every front end makes: the same fallbacks and
// the same warnings. No file, or one that cannot be read, gives the program's defaults with
// the videos deciding the TV standard and the screen format; a value out of its range is
// replaced by its fallback, and each replacement is said once.
struct SettingsReading {
    VidorraSetting settings;
    bool fromFile = false;               // the file was there and read
    std::vector<std::wstring> warnings;  // what was wrong in the file and what is used instead
};

SettingsReading ReadSettings(const std::wstring& path);
