/*
 * Fetches a four-part version number over plain HTTP/1.0 from a host and path when constructed,
 * leaving major, minor, release and build all zero on any failure. Load connects, sends the
 * request and reads until the server closes, kReadLimit is reached or the deadline passes. It then
 * checks the status line, takes the body after the first blank line and parses four dot-separated
 * numbers from it.
 */
#include "version/SVOnlineVersion.h"

#include <cstdint>
#include <string>

#include "platform/TcpClient.h"

#ifndef VIDORRA_VERSION_HOST
// The host used when the build defines none.
#define VIDORRA_VERSION_HOST "version.vidorra.invalid"
#endif

const char* const SVOnlineVersion::kDefaultHost = VIDORRA_VERSION_HOST;

// Defaults: port 80 and a 5000 ms bound.
SVOnlineVersion::SVOnlineVersion(std::string server, std::string file)
    : SVOnlineVersion(std::move(server), std::move(file), 80, std::chrono::milliseconds(5000)) {}

SVOnlineVersion::SVOnlineVersion(std::string server, std::string file, int serverPort, std::chrono::milliseconds limit)
    : host(std::move(server)), path(std::move(file)), port(serverPort), timeout(limit) {
    // The network exchange happens in the constructor, so building the object waits for it.
    SVOnlineVersion::Load();
}

std::string SVOnlineVersion::Request(const std::string& host, const std::string& path) {
    return "GET " + path + " HTTP/1.0\r\nHost:" + host + "\r\nAccept: */*\r\nUser-Agent: Quorvel online versioning\r\n\r\n";
}

bool SVOnlineVersion::BodyOf(const std::string& response, std::string& body) {
    int lineFeeds = 0;
    for (size_t p = 0; p < response.size(); ++p) {
        if (response[p] == '\n') {
            if (++lineFeeds == 2) {
                body = response.substr(p + 1);
                return true;
            }
        } else if (response[p] != '\r') {
            lineFeeds = 0;
        }
    }
    return false;
}

bool SVOnlineVersion::ParseBody(const std::string& body) {
    // Exactly four numbers from 0 to 65535, then at most white space: anything else (a minus
    // sign, a fifth part, a number out of range) is no version, and no reminder opens for it.
    uint16_t* parts[4] = {&major, &minor, &release, &build};
    size_t at = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t end = body.find_first_not_of("0123456789", at);
        const size_t digits = (end == std::string::npos ? body.size() : end) - at;
        const bool separated = i < 3 ? end != std::string::npos && body[end] == '.'
                                     : end == std::string::npos || body.find_first_not_of(" \t\r\n", end) == std::string::npos;
        if (digits == 0 || digits > 5 || !separated || std::stoul(body.substr(at, digits)) > 65535) {
            major = minor = release = build = 0;
            return false;
        }
        *parts[i] = static_cast<uint16_t>(std::stoul(body.substr(at, digits)));
        // Skips the dot; after the fourth part the value is no longer used.
        at = end + 1;
    }
    return true;
}

bool SVOnlineVersion::StatusIsOk(const std::string& response) {
    // "HTTP/1.0 200 OK": the second word of the first line.
    const std::string first = response.substr(0, response.find_first_of("\r\n"));
    if (first.rfind("HTTP/", 0) != 0) return false;
    const size_t blank = first.find(' ');
    // The code must be exactly "200" as a whole word: "HTTP/1.1 200 OK" passes, while "HTTP/1.0
    // 2001" and "HTTP/1.0 404" do not.
    return blank != std::string::npos && first.compare(blank + 1, 3, "200") == 0 && (first.size() == blank + 4 || first[blank + 4] == ' ');
}

void SVOnlineVersion::Load() {
    major = minor = release = build = 0;
    // One bound for the lookup, the connect and the whole answer.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto left = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()); };
    platform::TcpClient client;
    if (!client.Connect(host, port, timeout)) return;
    if (!client.SendAll(Request(host, path))) return;
    // Until the server closes, the limit is reached or the time is up.
    std::string response;
    while (response.size() < kReadLimit && left().count() > 0) {
        // Each read may take only what is left of both the size limit and the time.
        const std::string more = client.ReadOnce(kReadLimit - response.size(), left());
        // An empty read ends the loop, whether the server closed or nothing came in time.
        if (more.empty()) break;
        response += more;
    }
    std::string body;
    // A status other than 200, or no end of headers, leaves the version at zero.
    if (!StatusIsOk(response) || !BodyOf(response, body)) return;
    ParseBody(body);
}
