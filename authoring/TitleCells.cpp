/*
 * Reads a title set's IFO file whole, checks its identifier, follows a sector pointer and then a
 * relative offset to a cell table, and turns each 24-byte entry's BCD time into seconds. Every
 * read is checked against the file's size first, and any failed check gives an empty result.
 */
#include "authoring/TitleCells.h"

#include <cstdint>

#include "platform/FileIo.h"

namespace {

constexpr size_t kSector = 2048;
constexpr size_t kMostIfoBytes = 64u << 20;

// Big-endian readers; callers check that the bytes lie inside d.
uint32_t Big32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) << 24 | static_cast<unsigned char>(d[at + 1]) << 16 |
           static_cast<unsigned char>(d[at + 2]) << 8 | static_cast<unsigned char>(d[at + 3]);
}

uint16_t Big16(const std::string& d, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(d[at]) << 8 | static_cast<unsigned char>(d[at + 1]));
}

// Two decimal digits in one byte: 0x59 gives 5 * 10 + 9 = 59.
int Bcd(unsigned char byte) { return (byte >> 4) * 10 + (byte & 0x0F); }

// A playback time: hours, minutes, seconds and frames in BCD; the frame byte's top two bits
// say the rate (1: 25, 3: 29.97).
double PlaybackSeconds(const std::string& d, size_t at) {
    const auto frameByte = static_cast<unsigned char>(d[at + 3]);
    // Any top-bit value other than 1 is taken as 29.97. Example: bytes 01 02 03 52 have top bits
    // 01, so the rate is 25 and the frames are 12; the result is 3600 + 120 + 3 + 12/25 = 3723.48
    // s.
    const double rate = (frameByte >> 6) == 1 ? 25.0 : 30000.0 / 1001.0;
    return Bcd(static_cast<unsigned char>(d[at])) * 3600.0 + Bcd(static_cast<unsigned char>(d[at + 1])) * 60.0 +
           Bcd(static_cast<unsigned char>(d[at + 2])) + Bcd(frameByte & 0x3F) / rate;
}

}  // namespace

std::vector<double> TitleCellSeconds(const std::string& vtsIfo) {
    // A title set's IFO is a few sectors per cell: anything far larger is not one.
    std::string d;
    if (platform::ReadRegularFile(vtsIfo, kMostIfoBytes, d) != platform::FileReadResult::ok) return {};
    if (d.size() < 0x100 || d.compare(0, 12, "DVDVIDEO-VTS") != 0) return {};
    // A sector number, turned into a byte offset by multiplying by 2048.
    const size_t pgcit = size_t{Big32(d, 0xCC)} * kSector;
    if (pgcit + 16 > d.size() || Big16(d, pgcit) == 0) return {};
    const size_t pgc = pgcit + Big32(d, pgcit + 8 + 4);
    // This one bound covers the cell-count byte at +3 and the table offset read at +0xE8.
    if (pgc + 0xEA > d.size()) return {};
    const unsigned cells = static_cast<unsigned char>(d[pgc + 3]);
    const size_t table = pgc + Big16(d, pgc + 0xE8);
    std::vector<double> seconds;
    for (unsigned i = 0; i < cells; ++i) {
        const size_t cell = table + i * 24;
        // One entry past the end empties the whole result rather than returning a partial list.
        if (cell + 24 > d.size()) return {};
        seconds.push_back(PlaybackSeconds(d, cell + 4));
    }
    return seconds;
}
