/*
 * Path helpers on wide strings, built on the platform's home folders, std::filesystem and POSIX
 * calls, with each path narrowed before it reaches the system. FolderOf and FileNameOf split at
 * the last '/' or '\\', while ParentFolderOf splits at '/' only, and CreateFolders climbs through
 * ParentFolderOf. Failures are swallowed: a call then returns an empty string, its own input,
 * zero, or nothing.
 */
#include "settings/PathHelpers.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/TextCodec.h"
#include "platform/UserFolders.h"

namespace fs = std::filesystem;

namespace {

size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"/\\"); }

fs::path ToFsPath(const std::wstring& path) { return fs::path(platform::Narrow(path)); }

}  // namespace

std::wstring AppDataFolder() { return platform::ConfigHomeFolder(); }

std::wstring DocumentsFolder() { return platform::DocumentsHomeFolder(); }

// Keeps the separator: "a/b/c.log" gives "a/b/", and a bare name gives an empty string.
std::wstring FolderOf(const std::wstring& path) {
    const size_t at = LastSeparator(path);
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at + 1);
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t at = LastSeparator(path);
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

// Only the last dot of the file name counts: "a.b/c.tar.gz" gives "c.tar", and ".bashrc" gives an
// empty string.
std::wstring BaseNameOf(const std::wstring& path) {
    const std::wstring name = FileNameOf(path);
    const size_t point = name.rfind(L'.');
    return point == std::wstring::npos ? name : name.substr(0, point);
}

// An empty path stays empty rather than becoming "/".
std::wstring WithTrailingBackslash(const std::wstring& path) {
    if (path.empty() || path.back() == L'/') return path;
    return path + L'/';
}

// Removes one '/' only: "a//" gives "a/".
std::wstring WithoutTrailingBackslash(const std::wstring& path) {
    if (!path.empty() && path.back() == L'/') return path.substr(0, path.size() - 1);
    return path;
}

// "/a/b/" gives "/a", "/a" and "/" both give "/", and "a" gives an empty string.
std::wstring ParentFolderOf(const std::wstring& path) {
    // Only '/' separates folders here: a '\\' is an ordinary character of a folder name.
    std::wstring child = path;
    while (child.size() > 1 && child.back() == L'/') child.pop_back();
    const size_t slash = child.rfind(L'/');
    if (slash == std::wstring::npos) return {};
    return slash == 0 ? std::wstring(L"/") : child.substr(0, slash);
}

void CreateFolders(const std::wstring& path) {
    if (path.empty()) return;
    const std::wstring parent = ParentFolderOf(path);
    // A parent that is not shorter than its child (the root) ends the chain.
    if (!parent.empty() && parent.size() < path.size()) CreateFolders(parent);
    // An existing folder or a failure simply continues; callers check what they need.
    ::mkdir(platform::Narrow(path).c_str(), 0777);
}

// "out/x" with a current folder of "/home/u" gives "/home/u/out/x", with no ".." or "." resolved;
// when the current folder cannot be read, the path comes back unchanged.
std::wstring AbsolutePathOf(const std::wstring& path) {
    if (path.empty() || path.front() == L'/') return path;
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) return path;
    return platform::Widen(current.string()) + L"/" + path;
}

void DeleteFolder(const std::wstring& path) {
    if (!PathExists(path)) return;
    std::error_code ignored;
    // remove_all removes a symbolic link itself and does not follow it, and its errors are
    // ignored.
    fs::remove_all(ToFsPath(path), ignored);
}

bool PathExists(const std::wstring& path) {
    if (path.empty()) return false;
    struct stat info;
    // lstat reports a symbolic link as present even when its target is missing.
    return ::lstat(platform::Narrow(path).c_str(), &info) == 0;
}

// Adds the sizes of regular files only; symbolic links are judged by their own status and are not
// counted. A folder that is missing or cannot be opened gives 0, and an error while walking ends
// the walk with the total so far.
uint64_t FolderSize(const std::wstring& path) {
    std::error_code error;
    fs::recursive_directory_iterator it(ToFsPath(path), fs::directory_options::skip_permission_denied, error);
    if (error) return 0;
    uint64_t total = 0;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::error_code statError;
        const fs::file_status status = it->symlink_status(statError);
        if (statError || !fs::is_regular_file(status)) continue;
        const uintmax_t size = it->file_size(statError);
        if (!statError) total += size;
    }
    return total;
}
