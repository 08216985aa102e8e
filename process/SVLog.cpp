#include "process/SVLog.h"

#include <unistd.h>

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
    const std::wstring folder = WithoutTrailingBackslash(FolderOf(path));
    if (!folder.empty() && !PathExists(folder)) CreateFolders(folder);
    // A log that cannot be opened stays closed: the program works on without one.
    fd = platform::OpenForAppend(platform::Narrow(path));
}

SVLog::~SVLog() {
    if (fd >= 0) ::close(fd);
}

void SVLog::Write(const std::wstring& text) {
    if (fd < 0) return;
    // One write per entry: the line is whole in the file even if the program dies after.
    const std::string line = platform::Narrow(text) + '\n';
    platform::WriteAll(fd, line.data(), line.size());
}
