/*
 * Gives TCP connections bounded waits. Names are resolved on a detached thread that the caller may
 * stop waiting for, each address is tried with a non-blocking connect and poll, and sends and
 * reads wait on poll instead of blocking. TcpClient owns one socket descriptor: Connect closes any
 * earlier one, and sends and reads report failure when none is open.
 */
#include "platform/TcpClient.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

bool WaitFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd watch{fd, events, 0};
    int ready;
    do {
        // An interrupted poll starts again with the whole timeout.
        ready = ::poll(&watch, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

int ConnectTo(const addrinfo& address, std::chrono::milliseconds timeout) {
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
    if (fd < 0) return -1;
    // A non-blocking connect normally fails with EINPROGRESS; it has then succeeded only once the
    // socket becomes writable and SO_ERROR reads 0.
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        int error = 0;
        socklen_t length = sizeof error;
        if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, timeout) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
            error != 0) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

}  // namespace

TcpClient::~TcpClient() { Close(); }

Addresses ResolveWithin(const std::string& host, int port, std::chrono::milliseconds timeout, const Resolver& resolver) {
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        addrinfo* found = nullptr;
    };
    // The state is shared with the lookup thread, so it outlives this call when the caller gives
    // up first.
    auto lookup = std::make_shared<Lookup>();
    const Resolver resolve = resolver ? resolver : [](const std::string& name, const std::string& service, addrinfo** found) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        return ::getaddrinfo(name.c_str(), service.c_str(), &hints, found);
    };
    std::thread([lookup, resolve, host, service = std::to_string(port)] {
        addrinfo* found = nullptr;
        // A failed lookup counts as nothing found, whatever the resolver stored.
        if (resolve(host, service, &found) != 0) found = nullptr;
        std::lock_guard<std::mutex> lock(lookup->mutex);
        // A caller that gave up no longer wants them.
        if (lookup->abandoned && found) ::freeaddrinfo(found);
        if (!lookup->abandoned) lookup->found = found;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->mutex);
    if (!lookup->done.wait_for(lock, timeout, [&] { return lookup->finished; })) {
        // This is set under the lock, so a thread that finishes later frees its result instead of
        // storing it.
        lookup->abandoned = true;
        return nullptr;
    }
    // The shared pointer frees the list with freeaddrinfo when its last copy goes.
    return lookup->found ? Addresses(lookup->found, ::freeaddrinfo) : nullptr;
}

bool TcpClient::Connect(const std::string& host, int port, std::chrono::milliseconds timeout) {
    Close();
    // One deadline covers the lookup and every connect attempt, and each address gets only what is
    // left: of 3 s, a 1 s lookup leaves 2 s for the first address.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const Addresses found = ResolveWithin(host, port, timeout);
    for (const addrinfo* a = found.get(); a && fd < 0; a = a->ai_next) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        fd = ConnectTo(*a, left);
    }
    return fd >= 0;
}

bool TcpClient::SendAll(const std::string& data) {
    size_t sent = 0;
    while (fd >= 0 && sent < data.size()) {
        // MSG_NOSIGNAL makes a closed peer give an error return instead of SIGPIPE.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // The socket stays non-blocking after the connect, so a full send buffer gives EAGAIN;
            // the send then waits up to 10 s for room.
            if (!WaitFor(fd, POLLOUT, std::chrono::seconds(10))) return false;
            continue;
        }
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return fd >= 0;
}

std::string TcpClient::ReadOnce(size_t maxBytes, std::chrono::milliseconds timeout) {
    if (fd < 0 || !WaitFor(fd, POLLIN, timeout)) return {};
    std::vector<char> buffer(maxBytes);
    ssize_t n;
    do {
        n = ::recv(fd, buffer.data(), buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

void TcpClient::Close() {
    // Resetting fd keeps a second Close, or the destructor after it, from closing a descriptor
    // that has since been reused.
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace platform
