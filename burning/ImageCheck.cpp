/*
 * Checks a finished image step by step: its file size against the expected bytes, the ISO 9660
 * primary volume descriptor at sector 16, the root directory it names, VIDEO_TS inside that, and
 * the first 12 bytes of VIDEO_TS.IFO. Read fetches raw bytes at an offset and Find walks the
 * records of one directory extent; both give nullopt on failure, and the first failing step
 * decides the text returned.
 */
#include "burning/ImageCheck.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace {

constexpr int64_t kSector = 2048;

// Byte p[0] is the lowest; p[3] is cast before its shift so bit 31 is not shifted into a signed
// int.
uint32_t LittleEndian32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Where a file or directory lies: its first sector and its length in bytes.
struct Extent {
    uint32_t sector = 0;
    uint32_t bytes = 0;
};

// clear() resets the flags an earlier short read left set, so the seek works; a read that cannot
// fill length bytes gives nullopt.
std::optional<std::vector<unsigned char>> Read(std::ifstream& in, int64_t offset, size_t length) {
    std::vector<unsigned char> data(length);
    in.clear();
    in.seekg(offset);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(length))) return std::nullopt;
    return data;
}

// The entry of a directory whose name (without ";1") is `name`.
std::optional<Extent> Find(std::ifstream& in, const Extent& directory, const std::string& name) {
    const auto data = Read(in, int64_t{directory.sector} * kSector, directory.bytes);
    if (!data) return std::nullopt;
    size_t at = 0;
    while (at < data->size()) {
        // The first byte of each directory record is its length.
        const unsigned length = (*data)[at];
        if (length == 0) {  // records do not cross a sector: go to the next one
            // Moves to the start of the next sector, e.g. from 2100 to 4096.
            at = (at / kSector + 1) * kSector;
            continue;
        }
        // A record that runs past the data, or is too short to hold the 33-byte fixed part and one
        // name byte, ends the search.
        if (at + length > data->size() || length < 34) break;
        const unsigned nameLength = (*data)[at + 32];
        // The name length at offset 32 is capped by what the record holds after byte 33.
        std::string entry(reinterpret_cast<const char*>(data->data() + at + 33), std::min<size_t>(nameLength, length - 33));
        if (const size_t version = entry.find(';'); version != std::string::npos) entry.resize(version);
        // Offsets 2 and 10 hold the little-endian first sector and length of the entry's extent.
        if (entry == name) return Extent{LittleEndian32(data->data() + at + 2), LittleEndian32(data->data() + at + 10)};
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::string WhyImageIsBad(const std::string& image, int64_t expectedBytes) {
    struct stat info {};
    if (::stat(image.c_str(), &info) != 0) return "it was not written";
    // An expectedBytes of 0 or less skips the size check.
    if (expectedBytes > 0 && info.st_size != expectedBytes) {
        return "it holds " + std::to_string(info.st_size) + " bytes where " + std::to_string(expectedBytes) + " were expected";
    }
    std::ifstream in(image, std::ios::binary);
    const auto primary = Read(in, 16 * kSector, kSector);
    // Type 1 at byte 0 followed by "CD001" marks the primary volume descriptor.
    if (!primary || (*primary)[0] != 1 || std::memcmp(primary->data() + 1, "CD001", 5) != 0) return "it is no ISO 9660 image";
    // The root directory record starts at byte 156 of the descriptor and is read like any
    // directory record.
    const Extent root{LittleEndian32(primary->data() + 156 + 2), LittleEndian32(primary->data() + 156 + 10)};
    const auto videoTs = Find(in, root, "VIDEO_TS");
    // Each lookup runs only when the one before it found something, so any missing step ends in
    // the same text.
    const auto ifo = videoTs ? Find(in, *videoTs, "VIDEO_TS.IFO") : std::nullopt;
    const auto head = ifo ? Read(in, int64_t{ifo->sector} * kSector, 12) : std::nullopt;
    if (!head || std::memcmp(head->data(), "DVDVIDEO-VMG", 12) != 0) return "it holds no readable VIDEO_TS/VIDEO_TS.IFO";
    return "";
}
