#include "process/SVLog.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/ExecutablePath.h"
#include "platform/FileIo.h"
#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"

std::wstring SVLog::DefaultPath() {
    const std::wstring base = BaseNameOf(platform::ExecutablePath());
    const std::wstring folder = WithTrailingBackslash(AppDataFolder()) + L"Quorvel/" + base + L"/";
    return folder + base + L".log";
}

SVLog::SVLog() : SVLog(DefaultPath()) {}

SVLog::SVLog(const std::wstring& logPath) : path(logPath) {
    // A log beyond the file-size limit must fail its write, not kill the program.
    ::signal(SIGXFSZ, SIG_IGN);
    const std::wstring folder = WithoutTrailingBackslash(FolderOf(path));
    if (!folder.empty() && !PathExists(folder)) CreateFolders(folder);
    const std::string file = platform::Narrow(path);
    // A log grown to its limit is kept as the one before, and a new one begun.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) >= kRotateBytes) {
        ::rename(file.c_str(), (file + ".1").c_str());
    }
    // A log that cannot be opened stays closed: the program works on without one.
    fd = platform::OpenForAppend(file);
}

SVLog::~SVLog() {
    if (fd >= 0) ::close(fd);
}

void SVLog::Write(const std::wstring& text) {
    if (fd < 0) return;
    std::string line = platform::Narrow(text);
    if (line.size() > kMostLineBytes) line = line.substr(0, kMostLineBytes) + " [cut]";
    line += '\n';
    if (written + line.size() > kMostRunBytes) {
        const std::string last =
            "[The log of this run stops here: it reached its limit of " + std::to_string(kMostRunBytes >> 20) + " MiB.]\n";
        platform::WriteAll(fd, last.data(), last.size());
        Close();
        return;
    }
    // One write per entry: the line is whole in the file even if the program dies after. A
    // write that fails (a full disk, the file-size limit) ends the log, not the program.
    if (!platform::WriteAll(fd, line.data(), line.size())) {
        Close();
        return;
    }
    written += line.size();
}

void SVLog::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}
