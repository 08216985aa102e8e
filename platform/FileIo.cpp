/*
 * Wraps POSIX file calls so that no descriptor reaches a child process and no read or append can
 * block on a FIFO or a device. ReadRegularFile and OpenForAppend both open without blocking and
 * check with fstat that the target is a regular file before reading it or handing the descriptor
 * back. WriteFileAtomically uses WriteAll to fill a temporary file made exclusively, then renames
 * it over the target.
 */
#include "platform/FileIo.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform {

bool WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without progress.
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

FileReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& content) {
    content.clear();
    // Non-blocking, so that even opening a FIFO returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // A missing file, or a path through something that is no folder, counts as missing; every
    // other open error, such as a denied permission, counts as unreadable.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileReadResult::missing : FileReadResult::unreadable;
    struct stat info {};
    FileReadResult result = FileReadResult::ok;
    if (::fstat(fd, &info) != 0) {
        result = FileReadResult::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileReadResult::notRegular;
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        result = FileReadResult::tooLarge;
    }
    char buffer[65536];
    // Only an ok result enters the loop, so nothing is read once a check has failed; a read of 0
    // bytes ends the loop at end of file.
    while (result == FileReadResult::ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = FileReadResult::unreadable;
        if (n <= 0) break;
        content.append(buffer, static_cast<size_t>(n));
        // The file may have grown since it was measured.
        if (content.size() > maxBytes) result = FileReadResult::tooLarge;
    }
    ::close(fd);
    // No partial content is handed back with a failure.
    if (result != FileReadResult::ok) content.clear();
    return result;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, mode_t mode) {
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    // O_EXCL inside: a name planted in advance (a link to elsewhere) is never written through.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::fchmod(fd, mode);
    const bool written = WriteAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // Any failed step removes the temporary file, so the target is replaced only by a complete,
    // synced copy.
    if (!written || !closed || std::rename(temp.data(), path.c_str()) != 0) {
        ::unlink(temp.data());
        return false;
    }
    return true;
}

int OpenForAppend(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace platform
