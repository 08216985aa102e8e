/*
 * Keeps a folder of virtual drive descriptions: the constructor creates it and puts its path in
 * VIDORRA_VIRTUAL_DRIVES, Add writes a drive's key=value .ini beside its .iso image, and Status
 * reads one key back.
 */
#include "tests/support/VirtualDrives.h"

#include <cstdlib>
#include <filesystem>

#include "tests/support/FileText.h"

VirtualDrives::VirtualDrives(const std::string& place) : folder(place) {
    std::filesystem::create_directories(folder);
    ::setenv("VIDORRA_VIRTUAL_DRIVES", folder.c_str(), 1);
}

// Unsets the variable outright, so a value set before construction is not put back.
VirtualDrives::~VirtualDrives() { ::unsetenv("VIDORRA_VIRTUAL_DRIVES"); }

std::string VirtualDrives::Add(const std::string& name, const std::string& address, const std::string& media, const std::string& status,
                               int64_t sectors, const std::string& content, const std::string& speeds) {
    const std::string image = folder + "/" + name + ".iso";
    WriteFileBytes(folder + "/" + name + ".ini", "address=" + address + "\nproduct=Virtual " + media + "\nmedia=" + media +
                                                     "\nstatus=" + status + "\nsectors=" + std::to_string(sectors) + "\nspeeds=" + speeds +
                                                     "\nimage=" + image + "\n");
    WriteFileBytes(image, content);
    return image;
}

std::string VirtualDrives::Status(const std::string& name) const {
    const std::string text = ReadFileBytes(folder + "/" + name + ".ini");
    const size_t at = text.find("status=");
    if (at == std::string::npos) return "";
    // The length runs to the next newline: for "status=empty\n" at offset 0 it is 12 - 0 - 7 = 5,
    // giving "empty".
    return text.substr(at + 7, text.find('\n', at) - at - 7);
}
