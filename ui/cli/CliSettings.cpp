/*
 * Loads the settings a run starts from: the file named by the settings option, or else the default
 * path. Only a named file that is missing is an error. ReadSettings' warnings are handed on as
 * narrow strings.
 */
#include "ui/cli/CliSettings.h"

#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"
#include "settings/SettingsReading.h"

bool LoadCliSettings(const CliOptions& options, CliDefaults& defaults, std::vector<std::string>& warnings, std::string& error) {
    defaults.settingsPath = options.settingsFile ? *options.settingsFile : VidorraSetting::DefaultPath();
    const std::string path = platform::Narrow(defaults.settingsPath);
    if (options.settingsFile && !PathExists(defaults.settingsPath)) {
        error = "the settings file " + path + " does not exist";
        return false;
    }
    // The window's own reading: the same fallbacks, the same warnings.
    const SettingsReading reading = ReadSettings(defaults.settingsPath);
    defaults.settings = reading.settings;
    defaults.fromFile = reading.fromFile;
    for (const std::wstring& warning : reading.warnings) warnings.push_back(platform::Narrow(warning));
    return true;
}
