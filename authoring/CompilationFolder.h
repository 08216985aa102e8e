#pragma once
#include <string>
#include <vector>

// The folder a compilation is written into, and the one rule for every deletion the program
// makes on a user's behalf (an existing folder replaced, the folder removed after a burn,
// an unfinished compilation cleared away).

// The folder name for a compilation whose first video is videoPath: the video's name without
// its extension, or "DVD" when that names no folder of its own (empty, ".", "..", or with a
// separator), so that the folder can never be the working folder or its parent.
std::wstring CompilationFolderName(const std::wstring& videoPath);
// The working folder, '/', and that name.
std::wstring CompilationFolderFor(const std::wstring& workingFolder, const std::wstring& firstVideo);

// Why the folder must be kept, or "" when it may be deleted: it must hold nothing but what a
// compilation makes (AUDIO_TS and VIDEO_TS with DVD-Video files, the authoring tool's hidden
// temporary folder), and must neither be nor lie above any of the paths in keep (the input
// videos, the settings, the log). A folder that does not exist needs no reason.
std::wstring WhyFolderIsKept(const std::wstring& folder, const std::vector<std::wstring>& keep);

// Why a file must not be written over, or "" when it may: it is (by its path, a link to it or
// a hard link) one of the paths in keep.
std::wstring WhyFileIsKept(const std::wstring& file, const std::vector<std::wstring>& keep);

// Whether path is folder itself or lies below it, links resolved.
bool LiesWithin(const std::wstring& path, const std::wstring& folder);

// The folder that holds VIDEO_TS/VIDEO_TS.IFO: the one given, or its parent when the one
// given is that VIDEO_TS itself; empty when neither holds a DVD-Video.
std::wstring DvdVideoFolderOf(const std::wstring& folder);

struct FolderRemoval {
    bool removed = false;  // the folder is gone (or was never there)
    std::wstring reason;   // why it was kept, for the user
};

// Deletes the folder with everything in it when WhyFolderIsKept allows it.
FolderRemoval RemoveCompilationFolder(const std::wstring& folder, const std::vector<std::wstring>& keep);
