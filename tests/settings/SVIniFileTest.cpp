/*
 * Tests SVIniFile, a store of named sections holding key/value strings, and how it loads from and
 * saves to an INI-like text. The load cases pin the dialect's rules: what a header is, how pairs
 * split, and which lines are dropped. Other tests cover refused inputs (a missing, non-regular or
 * oversized file), the name ordering and the save path. Saves are sorted, never write through
 * planted links, leave the old file whole when interrupted, and fail quietly when the folder
 * cannot be made.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/TextCodec.h"
#include "settings/SVIniFile.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

using Pairs = std::map<std::wstring, std::map<std::wstring, std::wstring>>;

// Flattens a store into nested std::maps so that two stores compare with ==. "out[name]" records a
// section even when it has no values.
Pairs Contents(const SVIniFile& ini) {
    Pairs out;
    for (const auto& [name, section] : ini.sections) {
        for (const auto& [key, value] : section.values) out[name][key] = value;
        if (section.values.empty()) out[name];
    }
    return out;
}

// Writes raw bytes to a temporary file, expects Load to succeed and returns the flattened result.
// The file is removed when temp goes out of scope.
Pairs LoadText(const std::string& text) {
    TempFolder temp;
    WriteFileBytes(temp / "f.ini", text);
    SVIniFile ini;
    EXPECT_TRUE(ini.Load(platform::Widen(temp / "f.ini")));
    return Contents(ini);
}

struct LoadCase {
    const char* name;
    std::string text;
    Pairs expected;
};

TEST(SVIniFile, LoadsTheDialect) {
    const std::string longValue(10000, 'v');
    // Traced rules: "[Window)" becomes "Window" because the last character is dropped. A repeated
    // header replaces the whole earlier section, so b=2 is lost. A header without pairs adds
    // nothing. Pairs before any header go to the section named "". There is no comment syntax, so
    // "; not a comment" is a key.
    const LoadCase cases[] = {
        {"bracket inside value", "[E]\nworkingFolder=/x/[old]\n", {{L"E", {{L"workingFolder", L"/x/[old]"}}}}},
        {"empty key and empty value", "[S]\n=v\nk=\n", {{L"S", {{L"", L"v"}, {L"k", L""}}}}},
        {"later equals belong to value", "[S]\na=b=c\n", {{L"S", {{L"a", L"b=c"}}}}},
        {"nothing trimmed", "[S]\n k = v \n", {{L"S", {{L" k ", L" v "}}}}},
        {"last character of header dropped whatever it is", "[Window)\na=1\n", {{L"Window", {{L"a", L"1"}}}}},
        {"later section replaces earlier", "[S]\na=1\nb=2\n[T]\nx=y\n[S]\na=3\n", {{L"S", {{L"a", L"3"}}}, {L"T", {{L"x", L"y"}}}}},
        {"same key twice keeps the last", "[S]\na=1\na=2\n", {{L"S", {{L"a", L"2"}}}}},
        {"no final line end", "[S]\na=1\nb=2", {{L"S", {{L"a", L"1"}, {L"b", L"2"}}}}},
        {"empty file", "", {}},
        {"header without pairs makes no section", "[Empty]\n[S]\na=1\n[Trailing]\n", {{L"S", {{L"a", L"1"}}}}},
        {"pairs before any header", "a=1\n[S]\nb=2\n", {{L"", {{L"a", L"1"}}}, {L"S", {{L"b", L"2"}}}}},
        {"lines without equals ignored", "[S]\njunk\n\n; not a comment=really\n", {{L"S", {{L"; not a comment", L"really"}}}}},
        {"CR LF line ends", "[S]\r\na=1\r\n", {{L"S", {{L"a", L"1"}}}}},
        {"case-sensitive names", "[Window]\na=1\n[window]\na=2\n", {{L"Window", {{L"a", L"1"}}}, {L"window", {{L"a", L"2"}}}}},
        {"long line read whole, next line intact",
         "[S]\nlong=" + longValue + "\nnext=ok\n",
         {{L"S", {{L"long", platform::Widen(longValue)}, {L"next", L"ok"}}}}},
        {"UTF-8 text",
         "[E]\nworkingFolder=/home/j\xC3\xBCrgen/Vid\xC3\xA9os\n",
         {{L"E", {{L"workingFolder", L"/home/j\u00FCrgen/Vid\u00E9os"}}}}},
    };
    // Each case's name is printed on failure.
    for (const auto& c : cases) EXPECT_EQ(LoadText(c.text), c.expected) << c.name;
}

TEST(SVIniFile, MissingFileFailsAndLeavesStoreEmpty) {
    TempFolder temp;
    SVIniFile ini;
    // The value is set before the failed Load so the test can show that Load clears an existing
    // store.
    ini.GetSection(L"old").GetValue(L"k") = L"v";
    EXPECT_FALSE(ini.Load(platform::Widen(temp / "missing.ini")));
    EXPECT_TRUE(ini.sections.empty());
    EXPECT_EQ(ini.GetSection(L"Any").GetValue(L"key"), L"");
}

// Only a regular file of a sane size is read: a FIFO or a device named as the settings
// file would block or never end.
TEST(SVIniFile, ReadsOnlyRegularFilesOfASaneSize) {
    TempFolder temp;
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);
    // The value alone is kMaxFileBytes long, so the file is larger than the limit.
    WriteFileBytes(temp / "huge.ini", "[S]\nk=" + std::string(SVIniFile::kMaxFileBytes, 'x') + "\n");
    const struct {
        std::string path;
        platform::FileReadResult result;
    } cases[] = {
        {temp / "fifo", platform::FileReadResult::notRegular},     {"/dev/zero", platform::FileReadResult::notRegular},
        {temp.path(), platform::FileReadResult::notRegular},       {temp / "huge.ini", platform::FileReadResult::tooLarge},
        {temp / "missing.ini", platform::FileReadResult::missing},
    };
    for (const auto& c : cases) {
        SVIniFile ini;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ini.Load(platform::Widen(c.path))) << c.path;
        EXPECT_EQ(ini.lastRead, c.result) << c.path;
        EXPECT_TRUE(ini.sections.empty()) << c.path;
        // The one-second bound catches a read that blocks on the FIFO or keeps reading /dev/zero.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
    }
}

// A save never writes through a link planted where its temporary file might go.
TEST(SVIniFile, SaveNeverFollowsAPlantedLink) {
    TempFolder temp;
    WriteFileBytes(temp / "victim", "keep me");
    // Links to the victim are planted under three names a temporary file might take. The victim
    // must stay unchanged while the real file still receives the data.
    for (const char* planted : {"settings.ini.tmp", "settings.ini.saving", "settings.ini.tmp-XXXXXX"}) {
        std::filesystem::create_symlink(temp / "victim", temp / planted);
    }
    SVIniFile ini;
    ini.GetSection(L"Format").GetValue(L"quality") = L"1";
    ASSERT_TRUE(ini.Save(platform::Widen(temp / "settings.ini")));
    EXPECT_EQ(ReadFileBytes(temp / "victim"), "keep me");
    // The saved layout is a header line, one line per pair, then a blank line after each section.
    EXPECT_EQ(ReadFileBytes(temp / "settings.ini"), "[Format]\nquality=1\n\n");
}

TEST(SVIniFile, SavesInNameOrderAndLoadsBackTheSame) {
    TempFolder temp;
    SVIniFile ini;
    ini.GetSection(L"Window").GetValue(L"vistaTheme") = L"false";
    ini.GetSection(L"Window").GetValue(L"checkVersion") = L"true";
    ini.GetSection(L"Format").GetValue(L"quality") = L"0";
    ini.GetSection(L"\u0412\u0438\u0434\u0435\u043E").GetValue(L"\u20AC") = L"/home/\u0418\u0432\u0430\u043D/[x]=y";
    ini.GetSection(L"Zeta").GetValue(L"long") = std::wstring(5000, L'\u00E9');
    // "sub/dir" does not exist yet, so Save must create the folders itself.
    const std::string path = temp / "sub/dir/settings.ini";
    ASSERT_TRUE(ini.Save(platform::Widen(path)));

    const std::string text = ReadFileBytes(path);
    // rfind(..., 0) == 0 is a prefix check. Sections come out sorted (Format, Window, Zeta) and so
    // do keys (checkVersion before vistaTheme). The non-ASCII section therefore comes after Zeta.
    EXPECT_EQ(text.rfind("[Format]\nquality=0\n\n[Window]\ncheckVersion=true\nvistaTheme=false\n\n[Zeta]\n", 0), 0u) << text;

    SVIniFile back;
    ASSERT_TRUE(back.Load(platform::Widen(path)));
    EXPECT_EQ(Contents(back), Contents(ini));
    // Exactly one entry in the folder means no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "sub/dir"), {}), 1);
}

TEST(SVIniFile, OrdersNamesByUtf16CodeUnits) {
    SVIniNameLess less;
    // Names compare by UTF-16 code unit: 'W' (0x57) sorts before 'w' (0x77), and a prefix sorts
    // before any longer name.
    EXPECT_TRUE(less(L"Burner", L"Encoding"));
    EXPECT_TRUE(less(L"Window", L"window"));
    EXPECT_TRUE(less(L"Form", L"Format"));
    EXPECT_FALSE(less(L"a", L"a"));
    // Above U+FFFF a name sorts by its surrogates, before U+E000..U+FFFF.
    const std::wstring astral(1, static_cast<wchar_t>(0x1F3AC));
    EXPECT_TRUE(less(astral, L"\uE000"));
    EXPECT_TRUE(less(L"\uD7FF", astral));
}

// A save that dies half-way (here: the file size limit is hit, as on a full disk)
// must leave the previous settings file whole and no stray temporary file behind.
TEST(SVIniFile, InterruptedSaveKeepsThePreviousFile) {
    TempFolder temp;
    const std::string path = temp / "settings.ini";
    SVIniFile good;
    good.GetSection(L"Encoding").GetValue(L"workingFolder") = L"/home/user/Videos";
    ASSERT_TRUE(good.Save(platform::Widen(path)));
    const std::string before = ReadFileBytes(path);

    // The save runs in a child process because its limits must not touch the test runner.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child. The 4096-byte limit cannot hold a 100000-character value.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        SVIniFile big;
        big.GetSection(L"Encoding").GetValue(L"workingFolder") = std::wstring(100000, L'x');
        // Exit code 3 reports that Save returned false. _exit ends the child without running
        // atexit handlers or flushing copied stdio buffers.
        _exit(big.Save(platform::Widen(path)) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failed save must report failure";
    // The previous file must be byte-for-byte the same, and the folder must still hold only that
    // file.
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);
}

TEST(SVIniFile, SaveIntoUncreatableFolderFailsQuietly) {
    TempFolder temp;
    // "file" is a regular file, so "file/sub" cannot be created. Save must return false and leave
    // "file" untouched.
    WriteFileBytes(temp / "file", "x");
    SVIniFile ini;
    ini.GetSection(L"S").GetValue(L"a") = L"1";
    EXPECT_FALSE(ini.Save(platform::Widen(temp / "file/sub/settings.ini")));
    EXPECT_EQ(ReadFileBytes(temp / "file"), "x");
}

}  // namespace
