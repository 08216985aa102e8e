/*
 * Finds the user's home, configuration and documents folders as raw bytes and widens them through
 * Widen only in the public functions, so names in any encoding survive. Home comes from HOME, else
 * from the current user's password entry; configuration from an absolute XDG_CONFIG_HOME, else
 * home plus "/.config"; documents from the XDG_DOCUMENTS_DIR line in that folder's user-dirs.dirs,
 * else home plus "/Documents". An empty result means no folder could be found.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/FileIo.h"
#include "platform/TextCodec.h"

namespace platform {
namespace {

std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeBytes() {
    std::string home = EnvValue("HOME");
    if (home.empty()) {
        // A user with no entry or no home directory leaves home empty.
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir ? entry->pw_dir : "";
    }
    return StripTrailingSlashes(home);
}

std::string ConfigHomeBytes() {
    const std::string configured = EnvValue("XDG_CONFIG_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    if (!configured.empty() && configured[0] == '/') return StripTrailingSlashes(configured);
    const std::string home = HomeBytes();
    return home.empty() ? std::string() : home + "/.config";
}

// Reads XDG_DOCUMENTS_DIR="$HOME/..." or an absolute quoted path from user-dirs.dirs.
std::string DocumentsFromUserDirs(const std::string& home) {
    const std::string config = ConfigHomeBytes();
    if (config.empty()) return {};
    std::string content;
    // At most 65536 bytes of the file are read.
    platform::ReadRegularFile(config + "/user-dirs.dirs", 1 << 16, content);
    std::istringstream file(content);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(file, line)) {
        size_t start = line.find_first_not_of(" \t");
        // Leading blanks and tabs are allowed before the key; the first usable line wins.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"') continue;
        const size_t close = value.find('"', 1);
        if (close == std::string::npos) continue;
        // Keeps the text between the first two quotes, with no escapes handled.
        value = value.substr(1, close - 1);
        // A prefix test: "$HOME/Docs" with home "/home/a" gives "/home/a/Docs".
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;
        }
        value = StripTrailingSlashes(value);
        // A documents entry equal to the home folder means "disabled".
        if (value == home) continue;
        return value;
    }
    return {};
}

}  // namespace

std::wstring HomeFolder() { return Widen(HomeBytes()); }

std::wstring ConfigHomeFolder() { return Widen(ConfigHomeBytes()); }

std::wstring DocumentsHomeFolder() {
    const std::string home = HomeBytes();
    const std::string fromUserDirs = DocumentsFromUserDirs(home);
    if (!fromUserDirs.empty()) return Widen(fromUserDirs);
    return home.empty() ? std::wstring() : Widen(home + "/Documents");
}

}  // namespace platform
