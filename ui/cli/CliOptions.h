#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/VidorraSetting.h"

// The command line of vidorra-cli: a command, its files, and options that override the
// user's settings for this run only (nothing is saved).
struct CliOptions {
    std::string command;  // compile, burn, blank, info, drives; help and version
    bool help = false;    // COMMAND --help
    std::vector<std::wstring> files;
    std::optional<uint8_t> videoFormat, screenFormat, quality;
    std::optional<std::wstring> workingFolder;
    std::optional<bool> burn, eject, removeFiles;
    std::optional<int32_t> burnerIndex;
    std::optional<int32_t> speed;  // 0 for "max": the first speed the burner offers
    std::optional<std::wstring> label;
    std::optional<std::wstring> settingsFile;
    std::optional<std::wstring> iso;  // write the disc image to this file instead of a disc
    bool replace = false;
    bool erase = false;
    bool dryRun = false;
    bool json = false;
};

// nullopt (with a message) when the command line is wrong. Options take their value as
// "--opt value" or "--opt=value"; "--" ends the options.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);
void ApplyOptions(const CliOptions& options, VidorraSetting& settings);

// What the settings give a run before any option, as the help shows it to this user.
struct CliDefaults {
    VidorraSetting settings;
    std::wstring settingsPath;
    bool fromFile = false;  // false: no settings file, the program's own defaults
};

std::string CliUsage();
// The help of one command, with the defaults as they are for this user.
std::string CommandUsage(const std::string& command, const CliDefaults& defaults);
std::string VersionText();

// The ISO 9660 volume label holds at most 32 bytes.
constexpr size_t kMaxLabelBytes = 32;
// A label made from a name: cut to 32 bytes, never inside a UTF-8 character.
std::string LabelFrom(const std::string& name);
