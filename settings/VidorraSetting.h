#pragma once
#include <cstdint>
#include <string>

#include "platform/FileIo.h"

class SVIniFile;

// Everything the program remembers between runs. The constructor's values and the
// defaults for keys missing from the file differ on purpose (see VidorraSetting.cpp).
class VidorraSetting {
public:
    VidorraSetting();

    // Every field from the file, or its default for a key the file lacks; the result says
    // whether the file could be read at all.
    platform::FileReadResult Load(const std::wstring& path);
    // Every field from a file already read, or its default for a key the file lacks.
    void Load(SVIniFile& ini);
    bool Save(const std::wstring& path) const;

    // The settings file: the application-data folder + "Quorvel/RavuvuzIridezi/settings.ini".
    static std::wstring DefaultPath();
    static std::wstring DefaultWorkingFolder();

    bool vistaTheme = true;
    bool checkVersionRemind = true;
    bool checkVersion = true;
    std::wstring workingFolder;
    // Read and written through settings/DiscChoices.h (TvStandard, ScreenFormat, Quality).
    uint8_t videoFormat = 0;
    uint8_t screenFormat = 0;
    uint8_t quality = 0;
    int32_t burnerIndex = 0;
    int32_t burnerSpeed = 706;
    bool burnEnabled = true;
    bool removeFiles = true;
    bool eject = true;
};

// Value encodings of the settings file, exposed for their tests.
bool ParseSettingBool(const std::wstring& text, bool fallback);
int32_t ParseSettingInt(const std::wstring& text, int32_t fallback);
