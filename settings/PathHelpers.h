#pragma once
#include <cstdint>
#include <string>

// Path helpers on wide strings. Both '/' and '\' split a path; the separator added to or
// removed from the end is '/', the one this system uses (the names keep their old words).

std::wstring AppDataFolder();
std::wstring DocumentsFolder();

std::wstring FolderOf(const std::wstring& path);
std::wstring FileNameOf(const std::wstring& path);
std::wstring BaseNameOf(const std::wstring& path);
std::wstring WithTrailingBackslash(const std::wstring& path);
std::wstring WithoutTrailingBackslash(const std::wstring& path);

// The folder that holds path, split at '/' only (a Linux folder name may hold a '\\');
// "/" for a folder at the root, empty for a bare name.
std::wstring ParentFolderOf(const std::wstring& path);
void CreateFolders(const std::wstring& path);
// The path taken against the current folder when it is relative: the tools run in their own
// folder, so every path handed to them must be absolute.
std::wstring AbsolutePathOf(const std::wstring& path);
void DeleteFolder(const std::wstring& path);
bool PathExists(const std::wstring& path);
uint64_t FolderSize(const std::wstring& path);
