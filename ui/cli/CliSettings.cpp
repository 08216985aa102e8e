#include "ui/cli/CliSettings.h"

#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"

namespace {

// A choice of three stored as 0, 1 or 2.
void CheckChoice(uint8_t& value, const char* key, const char* fallbackName, const std::string& path, std::vector<std::string>& warnings) {
    if (value <= 2) return;
    warnings.push_back(path + ": " + key + "=" + std::to_string(value) + " is not 0, 1 or 2; " + fallbackName + " is used.");
    value = 0;
}

}  // namespace

bool LoadCliSettings(const CliOptions& options, CliDefaults& defaults, std::vector<std::string>& warnings, std::string& error) {
    defaults.settingsPath = options.settingsFile ? *options.settingsFile : VidorraSetting::DefaultPath();
    const std::string path = platform::Narrow(defaults.settingsPath);
    if (!PathExists(defaults.settingsPath)) {
        if (options.settingsFile) {
            error = "the settings file " + path + " does not exist";
            return false;
        }
        // A fresh user: the videos decide the TV standard and the screen format.
        defaults.settings = VidorraSetting();
        defaults.settings.videoFormat = 0;
        defaults.settings.screenFormat = 0;
        defaults.fromFile = false;
        return true;
    }
    defaults.fromFile = true;
    const platform::FileReadResult read = defaults.settings.Load(defaults.settingsPath);
    // Only a regular file is read: a FIFO or a device would block or never end.
    if (read == platform::FileReadResult::notRegular) warnings.push_back(path + " is not a regular file; the default settings are used.");
    if (read == platform::FileReadResult::tooLarge)
        warnings.push_back(path + " is too large for a settings file; the default settings are used.");
    if (read == platform::FileReadResult::unreadable) warnings.push_back(path + " cannot be read; the default settings are used.");
    CheckChoice(defaults.settings.videoFormat, "videoFormat", "automatic", path, warnings);
    CheckChoice(defaults.settings.screenFormat, "screenFormat", "automatic", path, warnings);
    CheckChoice(defaults.settings.quality, "quality", "high", path, warnings);
    if (defaults.settings.burnerSpeed < 0) {
        warnings.push_back(path + ": burnerSpeed=" + std::to_string(defaults.settings.burnerSpeed) + " is below 0; max is used.");
        defaults.settings.burnerSpeed = 0;
    }
    return true;
}
