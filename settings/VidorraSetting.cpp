/*
 * Reads and writes the program's settings as an INI file with the sections Window, Format,
 * Encoding and Burner, through SVIniFile. Loading parses each key with the two parse helpers. A
 * key whose text is empty, or is not a number where one is expected, takes a per-key fallback, so
 * a partial file still yields a full set of values. Saving builds a new ini from the fields and
 * writes it in one call, with booleans as the words true and false and numbers as decimal text.
 */
#include "settings/VidorraSetting.h"

#include <limits>

#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "settings/DiscChoices.h"
#include "settings/PathHelpers.h"
#include "settings/SVIniFile.h"

namespace {

// A fresh install without a settings file runs with NTSC, 4:3 and speed 5644.
constexpr uint8_t kDefaultVideoFormat = Field(TvStandard::ntsc);
constexpr uint8_t kDefaultScreenFormat = Field(ScreenFormat::narrow4x3);
constexpr uint8_t kDefaultQuality = Field(Quality::high);
constexpr int32_t kDefaultBurnerIndex = 0;
constexpr int32_t kDefaultBurnerSpeed = 5644;

// The words written here match ParseSettingBool, which reads only an exact "true" as true.
std::wstring BoolText(bool value) { return value ? L"true" : L"false"; }

// Keeps the low 8 bits, so a stored 258 loads as 2 and -1 loads as 255.
uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF); }

}  // namespace

bool ParseSettingBool(const std::wstring& text, bool fallback) {
    // Empty text means the key is missing; any other text except exactly "true" (for instance
    // "True" or "1") reads as false.
    if (text.empty()) return fallback;
    return text == L"true";
}

int32_t ParseSettingInt(const std::wstring& text, int32_t fallback) {
    // Text that does not start with a number keeps the key's default; out-of-range numbers
    // are clamped rather than wrapped.
    const std::optional<int64_t> value = platform::LeadingInteger(platform::Narrow(text));
    if (!value) return fallback;
    // For example, 5000000000 becomes 2147483647 instead of a wrapped negative value.
    return static_cast<int32_t>(platform::ClampInteger(*value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

VidorraSetting::VidorraSetting() : workingFolder(DefaultWorkingFolder()) {}

std::wstring VidorraSetting::DefaultPath() { return WithTrailingBackslash(AppDataFolder()) + L"Quorvel/RavuvuzIridezi/settings.ini"; }

std::wstring VidorraSetting::DefaultWorkingFolder() { return DocumentsFolder() + L"/RavuvuzIridezi"; }

platform::FileReadResult VidorraSetting::Load(const std::wstring& path) {
    SVIniFile ini;
    // The read's outcome is only passed back: Load(ini) runs on whatever the ini holds, so the
    // fields are set even when the read fails.
    ini.Load(path);
    Load(ini);
    return ini.lastRead;
}

void VidorraSetting::Load(SVIniFile& ini) {
    // Returns a reference into the ini, so a lookup copies no text; the ini stays in scope for
    // every use below.
    auto value = [&](const wchar_t* section, const wchar_t* key) -> const std::wstring& { return ini.GetSection(section).GetValue(key); };
    vistaTheme = ParseSettingBool(value(L"Window", L"vistaTheme"), true);
    checkVersion = ParseSettingBool(value(L"Window", L"checkVersion"), true);
    checkVersionRemind = ParseSettingBool(value(L"Window", L"checkVersionRemind"), true);
    // Parsed as an int and then cut to a byte: the fallback is the enum's field value, and values
    // above 255 wrap through LowByte.
    videoFormat = LowByte(ParseSettingInt(value(L"Format", L"videoFormat"), kDefaultVideoFormat));
    screenFormat = LowByte(ParseSettingInt(value(L"Format", L"screenFormat"), kDefaultScreenFormat));
    quality = LowByte(ParseSettingInt(value(L"Format", L"quality"), kDefaultQuality));
    const std::wstring& folder = value(L"Encoding", L"workingFolder");
    // An empty folder in the file counts as missing and takes the Documents-based default.
    workingFolder = folder.empty() ? DefaultWorkingFolder() : folder;
    burnerIndex = ParseSettingInt(value(L"Burner", L"burnerIndex"), kDefaultBurnerIndex);
    // A missing speed loads as 5644, not the 706 the constructor sets.
    burnerSpeed = ParseSettingInt(value(L"Burner", L"burnerSpeed"), kDefaultBurnerSpeed);
    burnEnabled = ParseSettingBool(value(L"Burner", L"burnEnabled"), true);
    removeFiles = ParseSettingBool(value(L"Burner", L"removeFiles"), true);
    eject = ParseSettingBool(value(L"Burner", L"eject"), true);
}

bool VidorraSetting::Save(const std::wstring& path) const {
    // Starts from an empty ini, so the saved content holds only the keys written below.
    SVIniFile ini;
    SVIniFileValue& window = ini.GetSection(L"Window");
    window.GetValue(L"vistaTheme") = BoolText(vistaTheme);
    window.GetValue(L"checkVersion") = BoolText(checkVersion);
    window.GetValue(L"checkVersionRemind") = BoolText(checkVersionRemind);
    SVIniFileValue& format = ini.GetSection(L"Format");
    // to_wstring promotes the uint8_t to an integer, so 2 is written as the text "2", which
    // ParseSettingInt reads back.
    format.GetValue(L"videoFormat") = std::to_wstring(videoFormat);
    format.GetValue(L"screenFormat") = std::to_wstring(screenFormat);
    format.GetValue(L"quality") = std::to_wstring(quality);
    ini.GetSection(L"Encoding").GetValue(L"workingFolder") = workingFolder;
    SVIniFileValue& burner = ini.GetSection(L"Burner");
    burner.GetValue(L"burnerIndex") = std::to_wstring(burnerIndex);
    burner.GetValue(L"burnerSpeed") = std::to_wstring(burnerSpeed);
    burner.GetValue(L"burnEnabled") = BoolText(burnEnabled);
    burner.GetValue(L"removeFiles") = BoolText(removeFiles);
    burner.GetValue(L"eject") = BoolText(eject);
    return ini.Save(path);
}
