/*
 * Tests the path helpers with table-driven cases: splitting a path into folder, file name and base
 * name, adding or removing one trailing separator, and finding a parent folder or an absolute
 * path. It also tests the filesystem helpers that create, delete, measure and probe folders. Each
 * of those tests works inside its own TempFolder, so the trees, links and sparse files it makes
 * stay there. A backslash splits paths in FolderOf and FileNameOf. In CreateFolders and
 * ParentFolderOf it is an ordinary character of a name.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

// One table row: the input path and the folder, file name and base name expected from it.
struct SplitCase {
    std::wstring path, folder, fileName, baseName;
};

TEST(PathHelpers, SplitsAtEitherSeparator) {
    // The split is at the last separator of either kind, and the folder keeps it. Dots only matter
    // in the file name: "x.y" as a folder gives no extension, "movie.part1.avi" loses only ".avi",
    // and ".hidden" has an empty base name because its only dot is the first character.
    const SplitCase cases[] = {
        {L"C:\\a\\b.vob", L"C:\\a\\", L"b.vob", L"b"},
        {L"b.vob", L"", L"b.vob", L"b"},
        {L"C:/a/b", L"C:/a/", L"b", L"b"},
        {L"C:\\x.y\\movie", L"C:\\x.y\\", L"movie", L"movie"},
        {L"C:\\a\\movie.part1.avi", L"C:\\a\\", L"movie.part1.avi", L"movie.part1"},
        {L"/home/u/Vid\u00E9os/\u00C9t\u00E9.avi", L"/home/u/Vid\u00E9os/", L"\u00C9t\u00E9.avi", L"\u00C9t\u00E9"},
        {L"/a\\b/c", L"/a\\b/", L"c", L"c"},
        {L"/folder/", L"/folder/", L"", L""},
        {L"", L"", L"", L""},
        {L".hidden", L"", L".hidden", L""},
    };
    // Each failure message carries the narrowed input path, so a failing row can be identified.
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << platform::Narrow(c.path);
        EXPECT_EQ(FileNameOf(c.path), c.fileName) << platform::Narrow(c.path);
        EXPECT_EQ(BaseNameOf(c.path), c.baseName) << platform::Narrow(c.path);
    }
}

TEST(PathHelpers, TrailingSeparatorAddsAndRemovesExactlyOne) {
    // A "/" is added only when missing, and never to an empty path: "C:" becomes "C:/" while ""
    // stays "".
    const std::pair<std::wstring, std::wstring> with[] = {{L"C:", L"C:/"}, {L"", L""}, {L"/a/", L"/a/"}, {L"/a", L"/a/"}, {L"/", L"/"}};
    for (const auto& [in, out] : with) EXPECT_EQ(WithTrailingBackslash(in), out) << platform::Narrow(in);
    // Exactly one separator is removed: "/a//" keeps one slash, and a lone "/" becomes "".
    const std::pair<std::wstring, std::wstring> without[] = {{L"/a/", L"/a"}, {L"/a//", L"/a/"}, {L"/a", L"/a"}, {L"", L""}, {L"/", L""}};
    for (const auto& [in, out] : without) EXPECT_EQ(WithoutTrailingBackslash(in), out) << platform::Narrow(in);
}

TEST(PathHelpers, CreateFoldersMakesTheWholeChainAndToleratesExistingOnes) {
    TempFolder temp;
    // The relative chain resolves against the process's current folder. Its result is stored and
    // checked only after changing back, so a failed check never leaves the process inside a folder
    // that is about to be deleted.
    const std::string old = std::filesystem::current_path();
    ASSERT_EQ(chdir(temp.path().c_str()), 0);
    CreateFolders(L"a/b/c");
    // Calling again on a chain that already exists must succeed without error.
    CreateFolders(L"a/b/c");
    const bool relativeOk = std::filesystem::is_directory(temp / "a/b/c");
    ASSERT_EQ(chdir(old.c_str()), 0);
    EXPECT_TRUE(relativeOk);

    // A trailing slash and non-ASCII folder names must still produce the whole chain.
    const std::wstring deep = temp.wpath() + L"/\u0412\u0438\u0434\u0435\u043E/x/y/";
    CreateFolders(deep);
    EXPECT_TRUE(PathExists(temp.wpath() + L"/\u0412\u0438\u0434\u0435\u043E/x/y"));

    // A backslash is part of a folder name: "a\b" is one folder, and the chain ends.
    CreateFolders(temp.wpath() + L"/x\\y/dvd");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "x\\y/dvd"));
    EXPECT_FALSE(std::filesystem::exists(temp / "x")) << "no folder named after the part before the backslash";
    // A trailing backslash stays part of the last folder's name, giving a folder literally named
    // "c\".
    CreateFolders(temp.wpath() + L"/c\\");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "c\\"));
    // The root paths are only called, to show that they return without throwing.
    CreateFolders(L"/");
    CreateFolders(L"//");
}

TEST(PathHelpers, ParentFolderAndAbsolutePath) {
    // A trailing slash is dropped before taking the parent, so "/a/b/" gives "/a". A top-level
    // entry gives "/". A path whose only separator is a backslash, like "a\b", has no parent and
    // gives "".
    const std::pair<std::wstring, std::wstring> parents[] = {{L"/a/b", L"/a"}, {L"/a/b/", L"/a"},   {L"/a", L"/"},     {L"/", L"/"},
                                                             {L"a\\b", L""},   {L"/x/a\\b", L"/x"}, {L"rel/x", L"rel"}};
    for (const auto& [in, out] : parents) EXPECT_EQ(ParentFolderOf(in), out) << platform::Narrow(in);

    // A relative path is joined to the current folder with one "/", while an absolute or empty
    // path comes back unchanged.
    const std::wstring current = platform::Widen(std::filesystem::current_path().string());
    EXPECT_EQ(AbsolutePathOf(L"/abs/x"), L"/abs/x");
    EXPECT_EQ(AbsolutePathOf(L"work/dvd"), current + L"/work/dvd");
    EXPECT_EQ(AbsolutePathOf(L""), L"");
}

TEST(PathHelpers, DeleteFolderRemovesTreeAndIgnoresMissingPath) {
    TempFolder temp;
    // The tree holds a nested regular file, plus a symlink to a file that lies outside the tree.
    CreateFolders(platform::Widen(temp / "tree/sub"));
    WriteFileBytes(temp / "tree/sub/file", "data");
    WriteFileBytes(temp / "outside", "keep");
    std::filesystem::create_symlink(temp / "outside", temp / "tree/link");
    DeleteFolder(platform::Widen(temp / "tree"));
    EXPECT_FALSE(PathExists(platform::Widen(temp / "tree")));
    EXPECT_EQ(ReadFileBytes(temp / "outside"), "keep");  // a link inside is removed, not followed
    // Deleting a path that does not exist must return quietly.
    DeleteFolder(platform::Widen(temp / "missing"));
    EXPECT_FALSE(PathExists(platform::Widen(temp / "missing")));
}

TEST(PathHelpers, PathExistsSeesFilesFoldersAndDanglingLinks) {
    TempFolder temp;
    WriteFileBytes(temp / "f", "");
    // The target "nowhere" is never created, so the link dangles. The link itself counts as
    // existing, while its target does not.
    std::filesystem::create_symlink(temp / "nowhere", temp / "dangling");
    EXPECT_TRUE(PathExists(platform::Widen(temp / "f")));
    EXPECT_TRUE(PathExists(temp.wpath()));
    EXPECT_TRUE(PathExists(platform::Widen(temp / "dangling")));
    EXPECT_FALSE(PathExists(platform::Widen(temp / "nowhere")));
    EXPECT_FALSE(PathExists(L""));
}

TEST(PathHelpers, FolderSizeSumsRegularFilesWithoutFollowingLinks) {
    TempFolder temp;
    CreateFolders(platform::Widen(temp / "d/sub"));
    WriteFileBytes(temp / "d/a", std::string(100, 'x'));
    WriteFileBytes(temp / "d/sub/b", std::string(23, 'y'));
    // A sparse file of 5,000,000,000 bytes takes no disk space but counts in full.
    const int fd = ::open((temp / "d/sub/big").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 5000000000LL), 0);
    ::close(fd);
    WriteFileBytes(temp / "elsewhere", std::string(1000, 'z'));
    // Neither the link to the 1000-byte file nor the loop link back to the temp folder may be
    // followed. Following the loop would recurse into "d" again.
    std::filesystem::create_symlink(temp / "elsewhere", temp / "d/link");
    std::filesystem::create_directory_symlink(temp.path(), temp / "d/loop");

    EXPECT_EQ(FolderSize(platform::Widen(temp / "d")), 5000000123ULL);
    EXPECT_EQ(FolderSize(platform::Widen(temp / "d/")), 5000000123ULL);
    // A missing folder sizes as 0 instead of failing.
    EXPECT_EQ(FolderSize(platform::Widen(temp / "none")), 0ULL);
}

TEST(PathHelpers, SpecialFoldersFollowXdg) {
    TempFolder temp;
    const std::string home = getenv("HOME");
    // These first checks expect the HOME-based fallbacks.
    EXPECT_EQ(AppDataFolder(), platform::Widen(home + "/.config"));
    EXPECT_EQ(DocumentsFolder(), platform::Widen(home + "/Documents"));

    // Pointing XDG_CONFIG_HOME at temp makes temp the config folder and its user-dirs.dirs the
    // file that is read.
    setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
    WriteFileBytes(temp / "user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(AppDataFolder(), temp.wpath());
    // "$HOME" in the file is expanded, and other entries such as XDG_DESKTOP_DIR do not affect the
    // documents folder.
    EXPECT_EQ(DocumentsFolder(), platform::Widen(home + "/Dokumente"));
    WriteFileBytes(temp / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n");
    // A trailing slash is dropped from an absolute entry.
    EXPECT_EQ(DocumentsFolder(), L"/srv/docs");
    WriteFileBytes(temp / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
    // An entry that is only "$HOME/" falls back to the default Documents folder.
    EXPECT_EQ(DocumentsFolder(), platform::Widen(home + "/Documents"));
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative XDG_CONFIG_HOME is ignored in favour of the HOME fallback.
    EXPECT_EQ(AppDataFolder(), platform::Widen(home + "/.config"));
    // The variable is left set to a value that gives the same result as the fallback.
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
}

}  // namespace
