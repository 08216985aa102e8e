/*
 * Tests how a compilation folder is named after a video file, and when RemoveCompilationFolder may
 * delete a folder. A name must stay a single folder inside the working folder. In these cases
 * deletion happens for a folder holding nothing but a compilation's files, authoring leftovers or
 * nothing at all. Any other folder is kept with a reason that names something found in it, and
 * links are neither followed nor removed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "authoring/CompilationFolder.h"
#include "platform/TextCodec.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(CompilationFolder, NameNeverLeavesTheWorkingFolder) {
    // The name is the file name without its last extension. An empty result, "." or ".." gives
    // "DVD", and so does "a\..mp4". "....mp4" gives "...", and a name starting with a dot keeps
    // that dot.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"/v/Holiday.mp4", L"Holiday"},
        {L"/v/movie.part1.avi", L"movie.part1"},
        {L"/v/...mp4", L"DVD"},
        {L"/v/.mp4", L"DVD"},
        {L"/v/..mp4", L"DVD"},
        {L"/v/", L"DVD"},
        {L"", L"DVD"},
        {L"/v/a\\..mp4", L"DVD"},
        {L"/v/....mp4", L"..."},
        {L"/v/.hidden.mkv", L".hidden"},
        {L"/v/Caf\u00E9", L"Caf\u00E9"},
    };
    for (const auto& [video, name] : cases) {
        EXPECT_EQ(CompilationFolderName(video), name) << platform::Narrow(video);
        EXPECT_EQ(CompilationFolderFor(L"/w", video), L"/w/" + name) << platform::Narrow(video);
    }
    // A trailing slash on the working folder is not doubled.
    EXPECT_EQ(CompilationFolderFor(L"/w/", L"/v/x.mp4"), L"/w/x");
}

// What a finished compilation holds, in folder.
void MakeCompilation(const std::string& folder) {
    // VIDEO_TS gets the four files a compilation makes; AUDIO_TS stays empty.
    fs::create_directories(folder + "/VIDEO_TS");
    fs::create_directories(folder + "/AUDIO_TS");
    for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_1.VOB"}) {
        WriteFileBytes(folder + "/VIDEO_TS/" + name, "dvd");
    }
}

// Each case builds a folder next to the user's own files and asks the guard about it; only
// a folder of nothing but a compilation may go, and everything else survives.
TEST(CompilationFolder, GuardDeletesOnlyWhatACompilationMade) {
    TempFolder temp;
    const std::string video = temp / "videos/clip.mp4", settings = temp / "config/settings.ini";
    fs::create_directories(temp / "videos");
    fs::create_directories(temp / "config");
    WriteFileBytes(video, "movie");
    WriteFileBytes(settings, "[Format]");
    WriteFileBytes(temp / "elsewhere.txt", "mine");
    // The paths the guard is told to keep: the video and the settings file.
    const std::vector<std::wstring> keep = {platform::Widen(video), platform::Widen(settings)};

    const struct {
        const char* name;
        std::function<std::string()> make;  // builds the folder, returns its path
        bool removed;
        std::string reason;  // a part of why it was kept
    } cases[] = {
        {"a compilation",
         [&] {
             MakeCompilation(temp / "c1");
             return temp / "c1";
         },
         true, ""},
        {"an empty folder",
         [&] {
             fs::create_directories(temp / "c2");
             return temp / "c2";
         },
         true, ""},
        {"the authoring tool's leftovers",
         [&] {
             MakeCompilation(temp / "c3");
             fs::create_directories(temp / "c3/.vidorra-authoring-a1B2c3");
             // Leftovers are a hidden folder with the authoring tool's prefix that holds its
             // description file.
             WriteFileBytes(temp / "c3/.vidorra-authoring-a1B2c3/description.xml", "<dvdauthor/>");
             return temp / "c3";
         },
         true, ""},
        {"a folder that is not there", [&] { return temp / "never"; }, true, ""},
        {"the user's files in a folder named like the authoring tool's",
         [&] {
             MakeCompilation(temp / "c8");
             fs::create_directories(temp / "c8/.vidorra-authoring-x");
             // A folder with the same prefix that holds any other file keeps the whole compilation
             // in place.
             WriteFileBytes(temp / "c8/.vidorra-authoring-x/diary.txt", "precious");
             return temp / "c8";
         },
         false, ".vidorra-authoring-x/diary.txt"},
        {"a user's file beside VIDEO_TS",
         [&] {
             MakeCompilation(temp / "c4");
             WriteFileBytes(temp / "c4/notes.txt", "precious");
             return temp / "c4";
         },
         false, "notes.txt"},
        {"a stray file inside VIDEO_TS",
         [&] {
             MakeCompilation(temp / "c5");
             WriteFileBytes(temp / "c5/VIDEO_TS/wedding.mp4", "precious");
             return temp / "c5";
         },
         false, "VIDEO_TS/wedding.mp4"},
        {"the folder of the videos", [&] { return temp / "videos"; }, false, "clip.mp4"},
        {"a folder above the settings", [&] { return temp / "config"; }, false, "settings.ini"},
        {"a folder above everything", [&] { return temp.path(); }, false, "clip.mp4"},
        {"a planted link as VIDEO_TS",
         [&] {
             fs::create_directories(temp / "c6");
             // VIDEO_TS here is a link to the user's video folder; the guard refuses it instead of
             // following it.
             fs::create_directory_symlink(temp / "videos", temp / "c6/VIDEO_TS");
             return temp / "c6";
         },
         false, "VIDEO_TS"},
        {"a link to a compilation",
         [&] {
             MakeCompilation(temp / "c7");
             fs::create_directory_symlink(temp / "c7", temp / "c7-link");
             // The link itself is the folder in question; its target holds a complete compilation.
             return temp / "c7-link";
         },
         false, "not a folder of its own"},
        {"a file", [&] { return temp / "elsewhere.txt"; }, false, "not a folder of its own"},
    };
    for (const auto& c : cases) {
        // Each case builds its folder only now, so an earlier removal cannot change a later case's
        // folder.
        const std::string folder = c.make();
        const FolderRemoval removal = RemoveCompilationFolder(platform::Widen(folder), keep);
        EXPECT_EQ(removal.removed, c.removed) << c.name << ": " << platform::Narrow(removal.reason);
        // symlink_status checks the path itself, so a kept link counts as existing whatever it
        // points to.
        EXPECT_EQ(fs::exists(fs::symlink_status(folder)), !c.removed) << c.name;
        if (!c.removed) {
            // The reason must contain the path part or phrase given for the case.
            EXPECT_NE(platform::Narrow(removal.reason).find(c.reason), std::string::npos)
                << c.name << ": " << platform::Narrow(removal.reason);
        }
    }
    EXPECT_EQ(ReadFileBytes(video), "movie");
    EXPECT_EQ(ReadFileBytes(settings), "[Format]");
    EXPECT_EQ(ReadFileBytes(temp / "elsewhere.txt"), "mine");
    EXPECT_TRUE(fs::exists(temp / "c7/VIDEO_TS/VIDEO_TS.IFO")) << "a link is never followed";
}

}  // namespace
