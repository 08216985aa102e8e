/*
 * Names the folder a compilation goes into and decides whether that folder may be deleted.
 * Deletion needs a real directory that contains nothing on the keep list. Its only entries may be
 * VIDEO_TS or AUDIO_TS folders of disc files and the authoring tool's hidden folder of description
 * files. Types come from lstat, so links are never followed into. Paths are compared after
 * weakly_canonical, and same files also by device and inode.
 */
#include "authoring/CompilationFolder.h"

#include <sys/stat.h>

#include <cwctype>
#include <filesystem>

#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"

namespace fs = std::filesystem;

namespace {

// Used when the video's base name is empty, ".", ".." or holds a separator.
const std::wstring kFallbackName = L"DVD";
// The hidden folder the authoring tool works in while it runs (it leaves it when killed).
const std::wstring kAuthoringTemp = L".vidorra-authoring-";

std::wstring Upper(std::wstring text) {
    // towupper follows the current C locale.
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

// A text shorter than the prefix compares unequal, giving false.
bool StartsWith(const std::wstring& text, const std::wstring& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool EndsWithOneOf(const std::wstring& text, std::initializer_list<const wchar_t*> endings) {
    for (const wchar_t* ending : endings) {
        const std::wstring e = ending;
        if (text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// File names of the DVD-Video and DVD-Audio sets: VIDEO_TS.IFO, VTS_01_1.VOB, ATS_01_0.IFO...
bool IsDiscFileName(const std::wstring& name) {
    const std::wstring upper = Upper(name);
    // Both a known prefix and a known extension are needed: "VTS_01_1.VOB" passes, while
    // "VTS_notes.txt" does not.
    const bool known = StartsWith(upper, L"VIDEO_TS.") || StartsWith(upper, L"VTS_") || StartsWith(upper, L"AUDIO_TS.") ||
                       StartsWith(upper, L"ATS_") || StartsWith(upper, L"AUDIO_PP.");
    return known && EndsWithOneOf(upper, {L".IFO", L".BUP", L".VOB", L".AOB"});
}

enum class Kind { missing, folder, file, other };

Kind KindOf(const fs::path& path) {
    struct stat info {};
    // lstat does not follow links, so a link to a folder counts as other and keeps the folder.
    if (::lstat(path.c_str(), &info) != 0) return Kind::missing;
    if (S_ISDIR(info.st_mode)) return Kind::folder;
    if (S_ISREG(info.st_mode)) return Kind::file;
    return Kind::other;  // a link, a FIFO, a device: never something a compilation left
}

std::wstring Name(const fs::path& path) { return platform::Widen(path.filename().string()); }

// Why a disc set folder (VIDEO_TS, AUDIO_TS) holds more than disc files, or "".
std::wstring WhySetIsKept(const fs::path& set) {
    std::error_code error;
    // A folder that cannot be opened yields no entries but sets error, reported below. A subfolder
    // inside a set is not a file and keeps the folder.
    for (const auto& entry : fs::directory_iterator(set, error)) {
        if (KindOf(entry.path()) != Kind::file || !IsDiscFileName(Name(entry.path()))) {
            return Name(set) + L"/" + Name(entry.path()) + L", which is not part of a DVD-Video folder";
        }
    }
    if (error) return Name(set) + L", which cannot be read";
    return L"";
}

// The authoring tool's hidden folder holds its description (and that file's temporary
// sibling while it is written), nothing else.
std::wstring WhyAuthoringTempIsKept(const fs::path& temp) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temp, error)) {
        // A prefix match, so "description.xml" and any name longer than it starting that way pass.
        if (KindOf(entry.path()) != Kind::file || !StartsWith(Name(entry.path()), L"description.xml")) {
            return Name(temp) + L"/" + Name(entry.path()) + L", which the authoring tool did not make";
        }
    }
    if (error) return Name(temp) + L", which cannot be read";
    return L"";
}

std::wstring WhyContentIsKept(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::wstring name = Name(entry.path());
        const Kind kind = KindOf(entry.path());
        // Any folder whose name starts with the hidden prefix is taken as the tool's, whatever
        // follows.
        if (kind == Kind::folder && StartsWith(name, kAuthoringTemp)) {
            const std::wstring why = WhyAuthoringTempIsKept(entry.path());
            if (!why.empty()) return why;
            continue;
        }
        if (kind == Kind::folder && (Upper(name) == L"VIDEO_TS" || Upper(name) == L"AUDIO_TS")) {
            const std::wstring why = WhySetIsKept(entry.path());
            if (!why.empty()) return why;
            continue;
        }
        // Any other entry at the top, file or folder, keeps the whole folder.
        return name + L", which is not part of a DVD-Video folder";
    }
    if (error) return L"its content, which cannot be read";
    return L"";
}

fs::path Canonical(const std::wstring& path) {
    std::error_code error;
    const fs::path plain(platform::Narrow(AbsolutePathOf(path)));
    // weakly_canonical resolves the part that exists; on error the lexical normal form is used
    // instead.
    const fs::path canonical = fs::weakly_canonical(plain, error);
    return error ? plain.lexically_normal() : canonical;
}

// Whether inner is outer itself or lies anywhere below it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    const std::string in = inner.string(), out = outer.string();
    if (in == out) return true;
    // The separator is added so "/a/bc" is not taken as lying within "/a/b".
    const std::string prefix = out.empty() || out.back() == '/' ? out : out + "/";
    return in.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::wstring CompilationFolderName(const std::wstring& videoPath) {
    const std::wstring name = BaseNameOf(videoPath);
    // "." or ".." would name the working folder or its parent, so they fall back as well.
    if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"/\\") != std::wstring::npos) return kFallbackName;
    return name;
}

std::wstring CompilationFolderFor(const std::wstring& workingFolder, const std::wstring& firstVideo) {
    return WithTrailingBackslash(workingFolder) + CompilationFolderName(firstVideo);
}

std::wstring WhyFolderIsKept(const std::wstring& folder, const std::vector<std::wstring>& keep) {
    if (folder.empty()) return L"no folder was named";
    const fs::path path(platform::Narrow(AbsolutePathOf(folder)));
    const Kind kind = KindOf(path);
    // A missing folder has no reason to be kept; the removal then finds it gone and counts it
    // removed.
    if (kind == Kind::missing) return L"";
    if (kind != Kind::folder) return L"it is not a folder of its own (a file or a link)";
    const fs::path canonical = Canonical(folder);
    for (const std::wstring& kept : keep) {
        // An empty entry is skipped. The folder itself, or anything below it, on the keep list
        // keeps it.
        if (!kept.empty() && IsWithin(Canonical(kept), canonical)) return L"it holds " + kept;
    }
    const std::wstring why = WhyContentIsKept(path);
    return why.empty() ? L"" : L"it holds " + why;
}

std::wstring DvdVideoFolderOf(const std::wstring& folder) {
    const std::wstring plain = WithoutTrailingBackslash(folder);
    if (PathExists(plain + L"/VIDEO_TS/VIDEO_TS.IFO")) return plain;
    // Given the VIDEO_TS folder itself, its parent is the DVD-Video folder.
    if (Upper(FileNameOf(plain)) == L"VIDEO_TS" && PathExists(plain + L"/VIDEO_TS.IFO")) return WithoutTrailingBackslash(FolderOf(plain));
    return L"";
}

bool LiesWithin(const std::wstring& path, const std::wstring& folder) { return IsWithin(Canonical(path), Canonical(folder)); }

std::wstring WhyFileIsKept(const std::wstring& file, const std::vector<std::wstring>& keep) {
    const fs::path canonical = Canonical(file);
    struct stat target {};
    // stat follows links. Matching device and inode catches a kept file reached by another path,
    // such as a hard link.
    const bool exists = ::stat(canonical.c_str(), &target) == 0;
    for (const std::wstring& kept : keep) {
        if (kept.empty()) continue;
        struct stat other {};
        // Equal canonical paths count even when the file does not exist.
        const bool same = Canonical(kept) == canonical || (exists && ::stat(Canonical(kept).c_str(), &other) == 0 &&
                                                           other.st_dev == target.st_dev && other.st_ino == target.st_ino);
        if (same) return L"it is " + kept;
    }
    return L"";
}

FolderRemoval RemoveCompilationFolder(const std::wstring& folder, const std::vector<std::wstring>& keep) {
    FolderRemoval result;
    const std::wstring why = WhyFolderIsKept(folder, keep);
    if (!why.empty()) {
        result.reason = L"The folder " + folder + L" was kept: " + why + L".";
        return result;
    }
    // The result is judged by whether the path still exists afterwards, not by DeleteFolder.
    DeleteFolder(AbsolutePathOf(folder));
    result.removed = !PathExists(AbsolutePathOf(folder));
    if (!result.removed) result.reason = L"The folder " + folder + L" could not be deleted.";
    return result;
}
