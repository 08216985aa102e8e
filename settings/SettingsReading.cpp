#include "settings/SettingsReading.h"

#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "settings/DiscChoices.h"
#include "settings/SVIniFile.h"

namespace {

VidorraSetting FreshSettings() {
    VidorraSetting fresh;
    fresh.videoFormat = Field(TvStandard::automatic);
    fresh.screenFormat = Field(ScreenFormat::automatic);
    return fresh;
}

// A choice of three stored as 0, 1 or 2, checked on the number written in the file (a -3 is
// said as -3, not as the byte it would become); one that means nothing becomes `fallback`.
void CheckChoice(SVIniFile& ini, const wchar_t* key, uint8_t& field, const wchar_t* fallbackName, uint8_t fallback,
                 SettingsReading& reading, const std::wstring& path) {
    const std::wstring& text = ini.GetSection(L"Format").GetValue(key);
    const std::optional<int64_t> value = platform::LeadingInteger(platform::Narrow(text));
    if (!value || (*value >= 0 && *value <= 2)) return;
    reading.warnings.push_back(path + L": " + key + L"=" + text + L" is not 0, 1 or 2; " + fallbackName + L" is used.");
    field = fallback;
}

std::wstring ReadProblem(platform::FileReadResult read) {
    switch (read) {
        case platform::FileReadResult::notRegular:
            return L" is not a regular file";
        case platform::FileReadResult::tooLarge:
            return L" is too large for a settings file";
        case platform::FileReadResult::unreadable:
            return L" cannot be read";
        default:
            return L"";
    }
}

}  // namespace

SettingsReading ReadSettings(const std::wstring& path) {
    SettingsReading reading;
    reading.settings = FreshSettings();
    // Read once: the fields and the checks of their written numbers come from the same text.
    SVIniFile ini;
    ini.Load(path);
    const platform::FileReadResult read = ini.lastRead;
    if (read == platform::FileReadResult::missing) return reading;
    if (read != platform::FileReadResult::ok) {
        // Only a regular file is read: a FIFO or a device would block or never end.
        reading.warnings.push_back(path + ReadProblem(read) + L"; the default settings are used.");
        return reading;
    }
    reading.fromFile = true;
    reading.settings.Load(ini);
    CheckChoice(ini, L"videoFormat", reading.settings.videoFormat, L"automatic", Field(TvStandard::automatic), reading, path);
    CheckChoice(ini, L"screenFormat", reading.settings.screenFormat, L"automatic", Field(ScreenFormat::automatic), reading, path);
    CheckChoice(ini, L"quality", reading.settings.quality, L"high", Field(Quality::high), reading, path);
    VidorraSetting& s = reading.settings;
    if (s.burnerIndex < 0) {
        reading.warnings.push_back(path + L": burnerIndex=" + std::to_wstring(s.burnerIndex) + L" is below 0; the first burner is used.");
        s.burnerIndex = 0;
    }
    if (s.burnerSpeed < 0) {
        reading.warnings.push_back(path + L": burnerSpeed=" + std::to_wstring(s.burnerSpeed) + L" is below 0; max is used.");
        s.burnerSpeed = 0;
    }
    return reading;
}
