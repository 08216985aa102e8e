#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// A small file system of its own (a tmpfs of the given size) at a folder, unmounted again at
// the end; `mounted` is false where none can be mounted (a test then skips).
class SmallDisk {
public:
    SmallDisk(const std::string& where, const std::string& size) : path(where) {
        std::filesystem::create_directories(path);
        mounted = std::system(("mount -t tmpfs -o size=" + size + " tmpfs '" + path + "' 2>/dev/null").c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted) (void)!std::system(("umount '" + path + "'").c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::string path;
    bool mounted = false;
};
