/*
 * Tests VidorraSetting, the record of the application's settings. The tests cover its constructor
 * values, the defaults Load uses when the file or a key is missing, and the sorted layout Save
 * writes through SVIniFile. They also cover a full round trip, the value encodings and integer
 * parsing, and the default path. ReadSettings is then checked as the single reader that repairs
 * out-of-range values with one warning each, followed by the mapping between 8-bit fields and the
 * DiscChoices enums. The constructor and Load use two different default sets: for example
 * burnerSpeed is 706 from the constructor but 5644 from a missing file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/TextCodec.h"
#include "settings/DiscChoices.h"
#include "settings/SVIniFile.h"
#include "settings/SettingsReading.h"
#include "settings/VidorraSetting.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

// The working folder expected by default.
std::wstring HomeDocuments() { return platform::Widen(std::string(getenv("HOME")) + "/Documents/RavuvuzIridezi"); }

// Writes the text to a temporary settings file and loads it into a fresh record. The result of
// Load is not checked.
VidorraSetting LoadFrom(const std::string& text) {
    TempFolder temp;
    WriteFileBytes(temp / "settings.ini", text);
    VidorraSetting s;
    s.Load(platform::Widen(temp / "settings.ini"));
    return s;
}

TEST(VidorraSetting, ConstructorGivesInitialValues) {
    const VidorraSetting s;
    EXPECT_TRUE(s.vistaTheme);
    EXPECT_TRUE(s.checkVersionRemind);
    EXPECT_TRUE(s.checkVersion);
    EXPECT_EQ(s.workingFolder, HomeDocuments());
    EXPECT_EQ(s.videoFormat, 0);
    EXPECT_EQ(s.screenFormat, 0);
    EXPECT_EQ(s.quality, 0);
    EXPECT_EQ(s.burnerIndex, 0);
    EXPECT_EQ(s.burnerSpeed, 706);
    EXPECT_TRUE(s.burnEnabled);
    EXPECT_TRUE(s.removeFiles);
    EXPECT_TRUE(s.eject);
}

// Load overwrites fields set beforehand even when the file is missing. videoFormat 2, screenFormat
// 1 and burnerSpeed 5644 differ from the constructor's values.
TEST(VidorraSetting, MissingFileGivesTheMissingKeyDefaults) {
    TempFolder temp;
    VidorraSetting s;
    s.vistaTheme = false;
    s.burnerIndex = 7;
    s.workingFolder = L"/elsewhere";
    s.Load(platform::Widen(temp / "none.ini"));
    EXPECT_TRUE(s.vistaTheme);
    EXPECT_EQ(s.videoFormat, 2);
    EXPECT_EQ(s.screenFormat, 1);
    EXPECT_EQ(s.quality, 0);
    EXPECT_EQ(s.burnerIndex, 0);
    EXPECT_EQ(s.burnerSpeed, 5644);
    EXPECT_EQ(s.workingFolder, HomeDocuments());
}

// Sections and keys come out sorted by name, and booleans as "true" or "false". A negative speed
// is written unchanged as "-4".
TEST(VidorraSetting, SaveWritesEveryKeyInFileOrder) {
    TempFolder temp;
    VidorraSetting s;
    s.workingFolder = L"/w";
    s.checkVersion = false;
    s.burnerSpeed = -4;
    ASSERT_TRUE(s.Save(platform::Widen(temp / "q/settings.ini")));
    EXPECT_EQ(ReadFileBytes(temp / "q/settings.ini"),
              "[Burner]\nburnEnabled=true\nburnerIndex=0\nburnerSpeed=-4\neject=true\nremoveFiles=true\n\n"
              "[Encoding]\nworkingFolder=/w\n\n"
              "[Format]\nquality=0\nscreenFormat=0\nvideoFormat=0\n\n"
              "[Window]\ncheckVersion=false\ncheckVersionRemind=true\nvistaTheme=true\n\n");
}

TEST(VidorraSetting, RoundTripRestoresEveryField) {
    TempFolder temp;
    const std::wstring path = platform::Widen(temp / "settings.ini");
    VidorraSetting s;
    s.vistaTheme = true;
    s.checkVersionRemind = false;
    s.checkVersion = false;
    // Non-ASCII letters, a space and brackets in the folder must survive the round trip.
    s.workingFolder = L"/home/j\u00FCrgen/Vid\u00E9os/\u0424\u0438\u043B\u044C\u043C\u044B [2024]";
    s.videoFormat = 1;
    s.screenFormat = 2;
    s.quality = 2;
    s.burnerIndex = 3;
    s.burnerSpeed = 2822;
    s.burnEnabled = false;
    s.removeFiles = false;
    s.eject = false;
    ASSERT_TRUE(s.Save(path));

    VidorraSetting back;
    back.Load(path);
    EXPECT_EQ(back.vistaTheme, true);
    EXPECT_EQ(back.checkVersionRemind, false);
    EXPECT_EQ(back.checkVersion, false);
    EXPECT_EQ(back.workingFolder, s.workingFolder);
    EXPECT_EQ(back.videoFormat, 1);
    EXPECT_EQ(back.screenFormat, 2);
    EXPECT_EQ(back.quality, 2);
    EXPECT_EQ(back.burnerIndex, 3);
    EXPECT_EQ(back.burnerSpeed, 2822);
    EXPECT_EQ(back.burnEnabled, false);
    EXPECT_EQ(back.removeFiles, false);
    EXPECT_EQ(back.eject, false);
}

TEST(VidorraSetting, ReadsTheValueEncodings) {
    const VidorraSetting a = LoadFrom(
        "[Window]\nvistaTheme=True\ncheckVersion=\ncheckVersionRemind= true\n"
        "[Format]\nvideoFormat=258\nscreenFormat=  -1\nquality=1abc\n"
        "[Encoding]\nworkingFolder=\n");
    // Only the exact text "true" reads as true: "True" and " true" are false. The empty
    // checkVersion reads as true.
    EXPECT_FALSE(a.vistaTheme);
    EXPECT_TRUE(a.checkVersion);
    EXPECT_FALSE(a.checkVersionRemind);
    // Numbers go into 8-bit fields modulo 256, so 258 gives 2 and -1 gives 255. Leading spaces are
    // skipped, "1abc" reads 1, and an empty workingFolder gives the default folder.
    EXPECT_EQ(a.videoFormat, 2);
    EXPECT_EQ(a.screenFormat, 255);
    EXPECT_EQ(a.quality, 1);
    EXPECT_EQ(a.workingFolder, HomeDocuments());
    // No Burner section at all.
    EXPECT_EQ(a.burnerSpeed, 5644);
    EXPECT_TRUE(a.burnEnabled);
    EXPECT_TRUE(a.removeFiles);
    EXPECT_TRUE(a.eject);
}

TEST(VidorraSetting, IntegerParsing) {
    const struct {
        const wchar_t* text;
        int32_t expected;
    } cases[] = {
        {L"0", 0},
        {L"5644", 5644},
        {L"-12", -12},
        {L"+7", 7},
        {L"  42", 42},
        {L"\t9x", 9},
        {L"abc", 99},
        {L"-", 99},
        {L"", 99},
        {L"99999999999", 2147483647},
        {L"-99999999999", -2147483647 - 1},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
    };
    // Leading whitespace and one sign are skipped, then digits are read until the first non-digit.
    // No digits gives the fallback 99. A value out of range saturates to the int32 limits instead
    // of wrapping.
    for (const auto& c : cases) EXPECT_EQ(ParseSettingInt(c.text, 99), c.expected) << platform::Narrow(c.text);
}

TEST(VidorraSetting, DefaultPathIsUnderQuorvel) {
    EXPECT_EQ(VidorraSetting::DefaultPath(), platform::Widen(std::string(getenv("HOME")) + "/.config/Quorvel/RavuvuzIridezi/settings.ini"));
}

// One reading for every front end: the same fallbacks and one warning per repair.
TEST(SettingsReading, FallbacksAndWarnings) {
    TempFolder temp;
    // A folder and a FIFO stand where the settings file should be. Each must give one warning and
    // the defaults without blocking.
    std::filesystem::create_directories(temp / "a folder.ini");
    ASSERT_EQ(::mkfifo((temp / "fifo.ini").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string file;  // "" for no file; "@" + name for a path made above
        uint8_t videoFormat, screenFormat, quality;
        int32_t burnerIndex, burnerSpeed;
        std::vector<std::string> warnings;  // a part of each, in order
    } cases[] = {
        {"no file: the videos decide", "", 0, 0, 0, 0, 706, {}},
        {"a folder in its place", "@a folder.ini", 0, 0, 0, 0, 706, {"is not a regular file; the default settings are used."}},
        {"a FIFO in its place", "@fifo.ini", 0, 0, 0, 0, 706, {"is not a regular file; the default settings are used."}},
        {"what the user saved",
         "[Format]\nvideoFormat=1\nscreenFormat=2\nquality=1\n[Burner]\nburnerIndex=2\nburnerSpeed=8\n",
         1,
         2,
         1,
         2,
         8,
         {}},
        {"nonsense",
         "[Format]\nvideoFormat=-3\nscreenFormat=7\nquality=9\n[Burner]\nburnerIndex=-1\nburnerSpeed=-4\n",
         0,
         0,
         0,
         0,
         0,
         {"videoFormat=-3 is not 0, 1 or 2; automatic is used.", "screenFormat=7 is not 0, 1 or 2; automatic is used.",
          "quality=9 is not 0, 1 or 2; high is used.", "burnerIndex=-1 is below 0; the first burner is used.",
          "burnerSpeed=-4 is below 0; max is used."}},
    };
    int index = 0;
    for (const auto& c : cases) {
        // The index gives each written case its own file, so an earlier case cannot leak into a
        // later one. "@" rows use the paths made above instead.
        std::string path = temp / ("settings" + std::to_string(index++) + ".ini");
        if (!c.file.empty() && c.file[0] == '@') path = temp / c.file.substr(1);
        else if (!c.file.empty()) WriteFileBytes(path, c.file);
        const SettingsReading reading = ReadSettings(platform::Widen(path));
        EXPECT_EQ(reading.settings.videoFormat, c.videoFormat) << c.name;
        EXPECT_EQ(reading.settings.screenFormat, c.screenFormat) << c.name;
        EXPECT_EQ(reading.settings.quality, c.quality) << c.name;
        EXPECT_EQ(reading.settings.burnerIndex, c.burnerIndex) << c.name;
        EXPECT_EQ(reading.settings.burnerSpeed, c.burnerSpeed) << c.name;
        // ASSERT ends the test on a count mismatch, so warnings[i] below stays in range.
        ASSERT_EQ(reading.warnings.size(), c.warnings.size()) << c.name;
        for (size_t i = 0; i < c.warnings.size(); ++i) {
            // Each expected text only needs to appear somewhere inside the matching warning.
            EXPECT_NE(platform::Narrow(reading.warnings[i]).find(c.warnings[i]), std::string::npos)
                << c.name << ": " << platform::Narrow(reading.warnings[i]);
        }
    }
}

}  // namespace

// The settings' 8-bit fields and the choices they name; a number that names nothing (an
// edited file) reads as automatic, or high for the quality.
TEST(DiscChoices, FieldsReadAsTheirChoices) {
    // Field 0 means automatic for the standard and format but high for the quality. Field 7 names
    // nothing and falls back to the same choices as 0.
    const struct {
        uint8_t field;
        TvStandard tv;
        ScreenFormat format;
        Quality quality;
    } cases[] = {
        {0, TvStandard::automatic, ScreenFormat::automatic, Quality::high},
        {1, TvStandard::pal, ScreenFormat::narrow4x3, Quality::standard},
        {2, TvStandard::ntsc, ScreenFormat::wide16x9, Quality::low},
        {7, TvStandard::automatic, ScreenFormat::automatic, Quality::high},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TvStandardOf(c.field), c.tv) << int(c.field);
        EXPECT_EQ(ScreenFormatOf(c.field), c.format) << int(c.field);
        EXPECT_EQ(QualityOf(c.field), c.quality) << int(c.field);
        // The reverse mapping is checked only for 0 to 2, because 7 cannot come from any choice.
        if (c.field <= 2) {
            EXPECT_EQ(Field(c.tv), c.field);
            EXPECT_EQ(Field(c.format), c.field);
            EXPECT_EQ(Field(c.quality), c.field);
        }
    }
}
