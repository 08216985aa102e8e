#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <netdb.h>

#include "app/StartupCheck.h"
#include "platform/TcpClient.h"
#include "version/SVOnlineVersion.h"

namespace {

using namespace std::chrono_literals;

// A real one-shot HTTP server on 127.0.0.1: it takes one connection, keeps the request,
// sends the answer in pieces with `pause` between them (or nothing, after `silence`) and
// closes.
class OneShotServer {
public:
    // A single answer is sent whole: it delegates to the pieces constructor with one piece and no
    // pause.
    explicit OneShotServer(std::string answer, std::chrono::milliseconds silence = 0ms)
        : OneShotServer(std::vector<std::string>{std::move(answer)}, 0ms, silence) {}
    OneShotServer(std::vector<std::string> pieces, std::chrono::milliseconds pause, std::chrono::milliseconds silence = 0ms) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The struct is value-initialised, so sin_port stays 0 and bind takes any free loopback
        // port; getsockname then reads back which one was given.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        ::listen(listener, 1);
        // The constructor returns once listen has run, so a client may connect before accept is
        // reached; pieces and the timings are copied into the thread, while listener and request
        // are shared through this.
        server = std::thread([this, pieces, pause, silence] {
            const int client = ::accept(listener, nullptr, nullptr);
            // Returns when accept fails, as when the destructor shuts the listener down before any
            // client came.
            if (client < 0) return;
            char buffer[4096];
            // Only one recv is made, so a request longer than 4096 bytes or split across packets
            // is kept only in part.
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n > 0) request.assign(buffer, static_cast<size_t>(n));
            // With silence, nothing is sent: the connection is held open for that long and then
            // closed.
            if (silence > 0ms) {
                std::this_thread::sleep_for(silence);
            } else {
                for (size_t i = 0; i < pieces.size(); ++i) {
                    if (i > 0) std::this_thread::sleep_for(pause);
                    // MSG_NOSIGNAL turns a write to a client that already closed into an error
                    // instead of SIGPIPE, and the loop stops at the first failed send.
                    if (::send(client, pieces[i].data(), pieces[i].size(), MSG_NOSIGNAL) < 0) break;
                }
            }
            ::close(client);
        });
    }
    // The shutdown wakes a thread still blocked in accept, so the join cannot hang; the listener
    // is closed only after the thread that uses it has ended.
    ~OneShotServer() {
        ::shutdown(listener, SHUT_RDWR);
        server.join();
        ::close(listener);
    }
    int port = 0;
    // Written by the server thread; empty when no client connected or nothing was received.
    std::string request;

private:
    int listener = -1;
    std::thread server;
};

std::string Parts(const SVVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.release) + "." + std::to_string(v.build);
}

TEST(SVOnlineVersion, AnswersOfTheServer) {
    const std::string header = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    const struct {
        const char* name;
        std::string answer;
        std::string version;
    } cases[] = {
        {"four parts", header + "1.2.3.4", "1.2.3.4"},
        {"with a line end", header + "1.2.3.4\r\n", "1.2.3.4"},
        {"three parts", header + "1.2.3", "0.0.0.0"},
        {"a trailing dot", header + "1.2.3.", "0.0.0.0"},
        {"bare line feeds", "HTTP/1.0 200 OK\nServer: x\n\n2.5.0.17\n", "2.5.0.17"},
        {"a part above 65535", header + "1.70000.3.4", "0.0.0.0"},
        {"parts below zero", header + "-1.-1.-1.-1", "0.0.0.0"},
        {"ten dots", header + "1.2.3.4.5.6.7.8.9.10.11", "0.0.0.0"},
        {"a number of twenty digits", header + "99999999999999999999.0.0.0", "0.0.0.0"},
        {"the largest parts", header + "65535.65535.65535.65535\n", "65535.65535.65535.65535"},
        {"text after the number", header + "1.2.3.4beta", "0.0.0.0"},
        {"no end of header", "HTTP/1.0 200 OK\r\nServer: x\r\n", "0.0.0.0"},
        {"a body beyond 4095 bytes", "HTTP/1.0 200 OK\r\nX-Pad: " + std::string(4100, 'p') + "\r\n\r\n9.9.9.9", "0.0.0.0"},
        {"an answer cut at 4095 bytes", header + "3.1.4." + std::string(5000, '1'), "0.0.0.0"},
        {"not numbers", header + "a.b.c.d", "0.0.0.0"},
        {"not found", "HTTP/1.0 404 Not Found\r\n\r\n1.2.3.4", "0.0.0.0"},
        {"a server error", "HTTP/1.1 500 Internal Server Error\r\n\r\n1.2.3.4", "0.0.0.0"},
        {"HTTP/1.1", "HTTP/1.1 200 OK\r\n\r\n7.0.0.1", "7.0.0.1"},
        {"a status of 2000", "HTTP/1.0 2000 OK\r\n\r\n1.2.3.4", "0.0.0.0"},
        {"no status line", "ICY 200 OK\r\n\r\n1.2.3.4", "0.0.0.0"},
    };
    for (const auto& c : cases) {
        // A fresh server per row; its destructor joins the thread before the next row starts.
        OneShotServer server(c.answer);
        const SVOnlineVersion version("127.0.0.1", SVOnlineVersion::kVersionPath, server.port, 2000ms);
        EXPECT_EQ(Parts(version), c.version) << c.name;
        EXPECT_EQ(server.request,
                  "GET /software/version/ravuvuziridezi.txt HTTP/1.0\r\nHost:127.0.0.1\r\nAccept: */*\r\nUser-Agent: Quorvel "
                  "online versioning\r\n\r\n")
            << c.name;
    }
}

// The body is read until the server closes, also when it comes in pieces.
TEST(SVOnlineVersion, AnAnswerInPiecesIsReadWhole) {
    // The version itself is split between "2." and "0.1.9\n", 50 ms apart, so a reader that
    // stopped after its first read of the body would see only "2.".
    OneShotServer server({"HTTP/1.0 200 OK\r\n", "Content-Type: text/plain\r\n\r\n", "2.", "0.1.9\n"}, 50ms);
    EXPECT_EQ(Parts(SVOnlineVersion("127.0.0.1", SVOnlineVersion::kVersionPath, server.port, 2000ms)), "2.0.1.9");
}

// The lookup, the connect and the answer together stay within the bound, whatever the
// resolver or the server does.
TEST(SVOnlineVersion, LookupAndAnswerStayWithinTheBound) {
    const auto started = std::chrono::steady_clock::now();
    // A resolver that sleeps 3 s before resolving; ResolveWithin must give up after 300 ms with
    // nullptr and return well under 1 s.
    const auto slow = [](const std::string& host, const std::string& service, addrinfo** found) {
        std::this_thread::sleep_for(3s);
        return ::getaddrinfo(host.c_str(), service.c_str(), nullptr, found);
    };
    EXPECT_EQ(platform::ResolveWithin("127.0.0.1", 80, 300ms, slow), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    // With the default resolver, the same literal address resolves within the bound.
    EXPECT_NE(platform::ResolveWithin("127.0.0.1", 80, 2000ms), nullptr);

    // A server that trickles its answer out for longer than the bound.
    std::vector<std::string> trickle = {"HTTP/1.0 200 OK\r\n\r\n"};
    // Forty pieces 50 ms apart last about 2 s, four times the 500 ms bound, so the answer must be
    // abandoned unread and the call must return before 1500 ms.
    for (int i = 0; i < 40; ++i) trickle.push_back("1");
    OneShotServer server(trickle, 50ms);
    const auto asked = std::chrono::steady_clock::now();
    const SVOnlineVersion version("127.0.0.1", SVOnlineVersion::kVersionPath, server.port, 500ms);
    EXPECT_EQ(Parts(version), "0.0.0.0");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1500ms);
}

TEST(SVOnlineVersion, SilentRefusedAndUnknownServersGiveNothingInBoundedTime) {
    {
        // Accepts but sends nothing for 1000 ms, longer than the 300 ms bound the client is given.
        OneShotServer silent("", 1000ms);
        const auto started = std::chrono::steady_clock::now();
        const SVOnlineVersion version("127.0.0.1", SVOnlineVersion::kVersionPath, silent.port, 300ms);
        EXPECT_EQ(Parts(version), "0.0.0.0");
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    }
    int refusedPort;
    {
        // The server answers "x", not HTTP, to its one client; when this block ends its listener
        // is closed, so the port it had refuses the next connect.
        OneShotServer closed("x");
        refusedPort = closed.port;
        const SVOnlineVersion taken("127.0.0.1", SVOnlineVersion::kVersionPath, closed.port, 300ms);  // the one connection
    }
    EXPECT_EQ(Parts(SVOnlineVersion("127.0.0.1", SVOnlineVersion::kVersionPath, refusedPort, 300ms)), "0.0.0.0");
    // The build's default host never resolves: a default build contacts nobody.
    EXPECT_EQ(std::string(SVOnlineVersion::kDefaultHost).substr(std::string(SVOnlineVersion::kDefaultHost).size() - 8), ".invalid");
}

TEST(StartupCheck, WhenToAskAndWhenToRemind) {
    // The server is asked only while both settings say so: "Do not see this message
    // anymore" clears checkVersionRemind, whatever the year.
    const struct {
        bool check, remind, ask;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        VidorraSetting settings;
        settings.checkVersion = c.check;
        settings.checkVersionRemind = c.remind;
        EXPECT_EQ(ShouldCheckVersion(settings), c.ask) << c.check << c.remind;
    }

    const SVVersion own(1, 0, 0, 1);
    EXPECT_TRUE(ShouldRemind(own, SVVersion(1, 0, 0, 2)));
    EXPECT_FALSE(ShouldRemind(own, SVVersion(1, 0, 0, 1)));
    EXPECT_FALSE(ShouldRemind(own, SVVersion(0, 9, 9, 9)));
    EXPECT_FALSE(ShouldRemind(own, SVVersion(0, 0, 0, 0)));
}

}  // namespace
