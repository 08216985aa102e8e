#pragma once
#include <sys/types.h>
#include <cstddef>
#include <string>

// Files opened by the program: every descriptor is close-on-exec, so no tool it starts
// inherits the log, the settings or another tool's pipe.
namespace platform {

// Writes every byte to fd, going on after short writes and interruptions; false when the
// other side has gone or the write failed (errno tells why).
bool WriteAll(int fd, const char* data, size_t length);

enum class FileReadResult { ok, missing, notRegular, tooLarge, unreadable };

// The whole content of a regular file of at most maxBytes. A FIFO, a device or a folder is
// never opened for reading (it could block or never end).
FileReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& content);

// Replaces the file at path with content: written to a temporary file made exclusively in
// the same folder (never through a link planted there), synced, renamed into place. An
// interrupted save leaves the old file whole. False when nothing changed.
bool WriteFileAtomically(const std::string& path, const std::string& content, mode_t mode);

// Opens path for appending (created with mode 0666 less the umask); -1 when it cannot be, or
// when it is no regular file. Never blocks: a FIFO in its place has no reader to wait for.
int OpenForAppend(const std::string& path);

}  // namespace platform
