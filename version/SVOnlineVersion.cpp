#include "version/SVOnlineVersion.h"

#include <cstdint>

#include "platform/NumberText.h"
#include "platform/TcpClient.h"

#ifndef VIDORRA_VERSION_HOST
#define VIDORRA_VERSION_HOST "version.vidorra.invalid"
#endif

const char* const SVOnlineVersion::kDefaultHost = VIDORRA_VERSION_HOST;

namespace {

// A part reads as a stream extraction of an int does (the range's end when too large) and
// is kept in 16 bits (modulo 65536).
uint16_t Part(const std::string& text) {
    const int64_t value = platform::ClampInteger(platform::ExtractInteger(text), INT32_MIN, INT32_MAX);
    return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFFFu);
}

}  // namespace

SVOnlineVersion::SVOnlineVersion(std::string server, std::string file)
    : SVOnlineVersion(std::move(server), std::move(file), 80, std::chrono::milliseconds(5000)) {}

SVOnlineVersion::SVOnlineVersion(std::string server, std::string file, int serverPort, std::chrono::milliseconds limit)
    : host(std::move(server)), path(std::move(file)), port(serverPort), timeout(limit) {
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
    uint16_t* parts[3] = {&major, &minor, &release};
    std::string rest = body;
    for (uint16_t* part : parts) {
        const size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            major = minor = release = build = 0;
            return false;
        }
        *part = Part(rest.substr(0, dot));
        rest = rest.substr(dot + 1);
    }
    if (rest.empty()) {
        major = minor = release = build = 0;
        return false;
    }
    build = Part(rest);
    return true;
}

bool SVOnlineVersion::StatusIsOk(const std::string& response) {
    // "HTTP/1.0 200 OK": the second word of the first line.
    const std::string first = response.substr(0, response.find_first_of("\r\n"));
    if (first.rfind("HTTP/", 0) != 0) return false;
    const size_t blank = first.find(' ');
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
        const std::string more = client.ReadOnce(kReadLimit - response.size(), left());
        if (more.empty()) break;
        response += more;
    }
    std::string body;
    if (!StatusIsOk(response) || !BodyOf(response, body)) return;
    ParseBody(body);
}
