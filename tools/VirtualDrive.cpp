/*
 * Reads and updates the virtual drives. Each .ini file in the folder is parsed into a VirtualDrive
 * and numbered by its place among the files that parsed. It keeps its raw lines, so
 * SaveMediumStatus can rewrite only the status line. VirtualDriveLock serialises changes to one
 * drive file with flock, and callers read the drive again once it is held. Parsing is loose about
 * layout (section headers, comments and lines without '=' are ignored, and the last duplicate key
 * wins) but strict about values.
 */
#include "tools/VirtualDrive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/FileIo.h"

namespace tools {
namespace {

// Cap handed to ReadRegularFile for one drive file.
constexpr size_t kMaxDriveFileBytes = 1 << 16;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Each item must be 1 to 3 digits, so stoi cannot overflow. "4, 8,16" gives {4, 8, 16}, empty text
// gives no speeds and is accepted, and "4,,8" is refused.
bool ParseSpeeds(const std::string& text, std::vector<int>& speeds) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        item = Trimmed(item);
        if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 3) return false;
        speeds.push_back(std::stoi(item));
    }
    return true;
}

std::string ReadText(const std::string& path) {
    std::string content;
    platform::ReadRegularFile(path, kMaxDriveFileBytes, content);
    return content;
}

}  // namespace

bool ParseVirtualDrive(const std::string& text, VirtualDrive& drive, std::string& error) {
    std::map<std::string, std::string> values;
    std::stringstream input(text);
    std::string line;
    while (std::getline(input, line)) {
        // Every line is kept, ignored ones too, so a save reproduces them.
        drive.lines.push_back(line);
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '[' || trimmed[0] == ';' || trimmed[0] == '#') continue;
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos) continue;
        // Only the first '=' splits, so "image=/a=b" gives image "/a=b".
        values[Trimmed(trimmed.substr(0, equals))] = Trimmed(trimmed.substr(equals + 1));
    }
    // Missing keys read as empty through operator[], which is how address, media, status, sectors
    // and speeds default. Vendor, product and revision get fixed defaults instead.
    drive.identity.address = values["address"];
    drive.identity.vendor = values.count("vendor") ? values["vendor"] : "VIDORRA";
    drive.identity.product = values.count("product") ? values["product"] : "Virtual DVD-RW";
    drive.identity.revision = values.count("revision") ? values["revision"] : "1.0";
    drive.media = values["media"];
    drive.image = values["image"];
    if (!IsRecorderAddress(drive.identity.address)) {
        error = "address is not three numbers with commas: '" + drive.identity.address + "'";
        return false;
    }
    // media "none" or empty leaves medium.type unset; any other value must be a type MediumState
    // recognises.
    if (drive.media != "none" && !drive.media.empty()) {
        drive.medium.type = drive.media;
        if (!drive.medium.Recognised()) {
            error = "unknown media '" + drive.media + "'";
            return false;
        }
    }
    // A missing status means empty, so a new file describes a blank disc.
    drive.medium.status = values["status"].empty() ? "empty" : values["status"];
    if (drive.medium.status != "empty" && drive.medium.status != "incomplete" && drive.medium.status != "complete") {
        error = "status must be empty, incomplete or complete: '" + drive.medium.status + "'";
        return false;
    }
    const std::string sectors = values["sectors"];
    // At most 12 digits keeps stoll in range. sectors is required even when there is no medium.
    if (sectors.empty() || sectors.find_first_not_of("0123456789") != std::string::npos || sectors.size() > 12) {
        error = "sectors must be a number: '" + sectors + "'";
        return false;
    }
    drive.medium.sectors = std::stoll(sectors);
    if (!ParseSpeeds(values["speeds"], drive.speeds)) {
        error = "speeds must be numbers with commas: '" + values["speeds"] + "'";
        return false;
    }
    // Only a leading '/' is checked here.
    if (drive.image.empty() || drive.image[0] != '/') {
        error = "image must be an absolute path: '" + drive.image + "'";
        return false;
    }
    return true;
}

std::vector<VirtualDrive> LoadVirtualDrives(const std::string& folder, std::vector<std::string>& problems) {
    std::vector<std::string> files;
    std::error_code ignored;
    // A folder that cannot be opened gives no files, and its error is dropped. The sort makes the
    // order independent of the directory listing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".ini" && entry.is_regular_file(ignored)) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    std::vector<VirtualDrive> drives;
    for (const std::string& file : files) {
        VirtualDrive drive;
        drive.file = file;
        std::string error;
        if (ParseVirtualDrive(ReadText(file), drive, error)) {
            // Counts only drives that parsed, so a broken file shifts the numbers of those after
            // it.
            drive.identity.number = static_cast<int>(drives.size());
            drives.push_back(drive);
        } else {
            problems.push_back("cdrecord: virtual drive " + file + " skipped: " + error);
        }
    }
    return drives;
}

std::string VirtualDrivesFolder() {
    const char* folder = std::getenv(kVirtualDrivesVariable);
    return folder ? folder : "";
}

// Rebuilds the file from the lines read at load time. Every line whose trimmed key is status is
// replaced, and one is appended when there was none. Each line ends in "\n". medium.status changes
// only after the atomic write succeeded.
bool SaveMediumStatus(VirtualDrive& drive, const std::string& status) {
    std::string text;
    bool replaced = false;
    for (const std::string& line : drive.lines) {
        const std::string trimmed = Trimmed(line);
        const size_t equals = trimmed.find('=');
        if (equals != std::string::npos && Trimmed(trimmed.substr(0, equals)) == "status") {
            text += "status=" + status + "\n";
            replaced = true;
        } else {
            text += line + "\n";
        }
    }
    if (!replaced) text += "status=" + status + "\n";
    if (!platform::WriteFileAtomically(drive.file, text, 0644)) return false;
    drive.medium.status = status;
    return true;
}

VirtualDriveLock::VirtualDriveLock(const std::string& driveFile) {
    // A save renames a new file into place: a lock taken on the old one is worthless, so
    // lock, then make sure the name still leads to the locked file.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // If open fails, fd stays -1 and Held() is false. An attempt that lost a race with a
        // rename closes its descriptor and opens the name again.
        const int candidate = ::open(driveFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (candidate < 0) return;
        int locked;
        do {
            // Blocks until the holder before releases; EINTR restarts the wait.
            locked = ::flock(candidate, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        struct stat held {
        }, named{};
        // Same inode and device means the name still leads to the locked file; otherwise a save
        // renamed a new file over it during the wait.
        if (locked == 0 && ::fstat(candidate, &held) == 0 && ::stat(driveFile.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            fd = candidate;
        } else {
            ::close(candidate);
        }
    }
}

VirtualDriveLock::~VirtualDriveLock() {
    // Closing the descriptor releases the flock.
    if (fd >= 0) ::close(fd);
}

}  // namespace tools
