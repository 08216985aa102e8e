/*
 * Looks up executables through PATH the way a shell does, passes over a skip folder so a program
 * does not find itself, and applies the rule that a name ending in .exe may run the same name
 * without the ending.
 */
#include "platform/ProgramSearch.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>

namespace platform {
namespace {

std::string Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    // Empty when the path cannot be resolved, for example when it is missing or a link points
    // nowhere.
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A path without a slash lies in "."; "/bin/ls" gives "/bin".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool EndsWithExe(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".exe";
}

}  // namespace

std::string FindProgram(const std::string& name, const std::string& skipFolder) {
    if (name.empty()) return {};
    // A name with a slash is never searched in PATH; it is returned only when it is executable as
    // given.
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const std::string skip = skipFolder.empty() ? std::string() : Resolved(skipFolder);
    const char* path = std::getenv("PATH");
    // Without PATH, a fixed list of common folders is searched.
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // After the last entry, start moves past the end and the loop stops; a trailing ':' still
        // yields one empty entry, which is read as the current folder.
        start = end == std::string::npos ? folders.size() + 1 : end + 1;
        // The current folder; assigned so (not from a literal), g++ 12 sees no false overlap.
        if (folder.empty()) folder.assign(1, '.');
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) != 0) continue;
        if (!skip.empty()) {
            const std::string real = Resolved(candidate);
            // A candidate is passed over when its folder resolves to skip, when it resolves into
            // skip (a link to the tool), or when it cannot be resolved at all.
            if (real.empty() || Resolved(folder) == skip || FolderOfPath(real) == skip) continue;
        }
        return candidate;
    }
    return {};
}

std::string ResolveProgram(const std::string& program) {
    // The ending is matched in any case: "tool.EXE" becomes "tool" only when "tool.EXE" is not
    // found and "tool" is; otherwise the name stays as given.
    if (EndsWithExe(program) && FindProgram(program).empty()) {
        const std::string bare = program.substr(0, program.size() - 4);
        if (!FindProgram(bare).empty()) return bare;
    }
    return program;
}

}  // namespace platform
