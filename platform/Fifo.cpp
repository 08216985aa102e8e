#include "platform/Fifo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/FileIo.h"

namespace platform {
namespace {

constexpr int kInboundPipeSize = 1 << 20;
const std::string kFolderPrefix = "vidorra-pipes-";

// A folder we may write in: the session's runtime folder, else the temporary folder. A runtime
// "folder" that is a file or cannot be written in is passed over.
bool UsableBase(const char* path) {
    struct stat info {};
    return path && path[0] == '/' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && ::access(path, W_OK | X_OK) == 0;
}

std::string MakePrivateFolderIn(const std::string& base) {
    RemoveStalePipeFolders(base);
    std::string pattern = base + "/" + kFolderPrefix + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // Without a private folder no pipe can be made; never fall back to a shared one.
    if (!::mkdtemp(buffer.data())) return {};
    return buffer.data();
}

std::string MakePrivateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (UsableBase(runtime)) {
        const std::string folder = MakePrivateFolderIn(runtime);
        if (!folder.empty()) return folder;
    }
    return MakePrivateFolderIn("/tmp");
}

void RemovePrivateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(PrivatePipeFolder(), ignored);
}

}  // namespace

void RemoveStalePipeFolders(const std::string& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0) continue;
        const std::string rest = name.substr(kFolderPrefix.size());
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        struct stat info {};
        // Only our own folders, and only when their process has gone.
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) continue;
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

const std::string& PrivatePipeFolder() {
    // Never destroyed, so the removal at exit still knows the name.
    static const std::string* folder = [] {
        auto* made = new std::string(MakePrivateFolder());
        if (!made->empty()) std::atexit(RemovePrivateFolder);
        return made;
    }();
    return *folder;
}

FifoEnd::FifoEnd(std::string name, bool writing) : path(std::move(name)), forWriting(writing) {}

FifoEnd::~FifoEnd() { Close(); }

bool FifoEnd::Create() { return ::mkfifo(path.c_str(), 0600) == 0; }

bool FifoEnd::TryOpen(int& error, bool blocking) {
    // A blocking writer sleeps in the kernel until a reader comes (or Abandon plays one); a
    // non-blocking writer without a reader gets ENXIO; a reader always opens at once.
    const int mode = forWriting ? O_WRONLY : O_RDONLY;
    const int opened = ::open(path.c_str(), mode | O_CLOEXEC | (blocking ? 0 : O_NONBLOCK));
    if (opened < 0) {
        error = errno;
        return false;
    }
    if (forWriting) {
        ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    } else {
        ::fcntl(opened, F_SETPIPE_SZ, kInboundPipeSize);
    }
    std::lock_guard<std::mutex> lock(mutex);
    fd = opened;
    return true;
}

bool FifoEnd::Connect(const std::function<bool()>& stopWhen) {
    std::unique_lock<std::mutex> lock(mutex);
    // Only a wait with a condition of its own has to look again now and then; every other
    // one sleeps until its peer comes or Abandon releases it.
    const bool blocking = forWriting && !stopWhen;
    auto retry = std::chrono::milliseconds(1);
    for (;;) {
        if (abandoned) return false;
        if (state == State::open) return fd >= 0;
        if (stopWhen && stopWhen()) {
            changed.notify_all();
            return false;
        }
        if (state == State::opening || state == State::waitingForPeer) {
            // Another thread opens this end: its open is ours too.
            if (stopWhen) {
                changed.wait_for(lock, std::chrono::milliseconds(50));
            } else {
                changed.wait(lock);
            }
            continue;
        }
        state = blocking ? State::waitingForPeer : State::opening;
        lock.unlock();
        int error = 0;
        const bool ok = TryOpen(error, blocking);
        lock.lock();
        if (ok || (error != ENXIO && error != EINTR)) {
            if (!ok) openError = abandoned ? 0 : error;
            state = State::open;
            changed.notify_all();
            return ok && !abandoned;
        }
        // No reader yet: this thread alone looks again, sooner when Abandon says so; the
        // others keep sleeping (waking them would only pass the polling around).
        state = State::idle;
        if (blocking) continue;
        changed.wait_for(lock, retry);
        retry = std::min(retry * 2, std::chrono::milliseconds(50));
    }
}

void FifoEnd::Abandon() {
    std::unique_lock<std::mutex> lock(mutex);
    if (abandoned) return;
    abandoned = true;
    changed.notify_all();
    // A writer asleep in its open waits for a reader: be one for a moment, until it is out.
    while (state == State::waitingForPeer) {
        lock.unlock();
        const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        lock.lock();
        changed.wait_for(lock, std::chrono::milliseconds(1), [this] { return state != State::waitingForPeer; });
        if (reader >= 0) ::close(reader);
        // Without the file nobody can reach that open any more, nor wake it.
        if (reader < 0) break;
    }
    lock.unlock();
    Remove();
}

bool FifoEnd::Abandoned() {
    std::lock_guard<std::mutex> lock(mutex);
    return abandoned;
}

int FifoEnd::OpenError() {
    std::lock_guard<std::mutex> lock(mutex);
    return openError;
}

int FifoEnd::Fd() {
    std::lock_guard<std::mutex> lock(mutex);
    return fd;
}

bool FifoEnd::Write(const char* data, size_t length) {
    const int target = Fd();
    if (target < 0) return false;
    // The signal of a write to a pipe without reader goes to this thread: keep it blocked
    // and take it back if it came, so only this call sees the failure.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const bool ok = WriteAll(target, data, length);
    if (!ok && errno == EPIPE) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {}
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

void FifoEnd::Close() {
    std::lock_guard<std::mutex> lock(mutex);
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void FifoEnd::Remove() { ::unlink(path.c_str()); }

}  // namespace platform
