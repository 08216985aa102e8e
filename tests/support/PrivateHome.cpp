/*
 * Points HOME and the XDG config, data and cache variables at a fresh folder under the system temp
 * directory, and deletes that folder again afterwards.
 */
#include "tests/support/PrivateHome.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

std::string MakePrivateHome() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/vidorra-home-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // On failure nothing in the environment has been changed yet.
    if (!mkdtemp(buffer.data())) return "";
    const std::string home = buffer.data();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    return home;
}

void RemovePrivateHome(const std::string& home) {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
