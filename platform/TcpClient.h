#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct addrinfo;

namespace platform {

using Addresses = std::shared_ptr<addrinfo>;
// The system's name lookup by default; tests give one of their own.
using Resolver = std::function<int(const std::string& host, const std::string& service, addrinfo** found)>;

// The addresses of host within the time: the lookup runs on a thread of its own and is let
// go when it takes longer (a resolver with no answer would otherwise freeze the caller).
// Null when nothing was found in time.
Addresses ResolveWithin(const std::string& host, int port, std::chrono::milliseconds timeout, const Resolver& resolver = nullptr);

// A small blocking TCP client with bounded waits: the connect and each read end after
// their time-out instead of freezing the caller.
class TcpClient {
public:
    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Resolves host (IPv4 or IPv6) and connects to the first address that answers; the
    // lookup and the connect together take at most the time given.
    bool Connect(const std::string& host, int port, std::chrono::milliseconds timeout);
    bool SendAll(const std::string& data);
    // One read of at most maxBytes; empty on end of stream, error or time-out.
    std::string ReadOnce(size_t maxBytes, std::chrono::milliseconds timeout);
    void Close();

private:
    int fd = -1;
};

}  // namespace platform
