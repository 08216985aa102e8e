/*
 * Measures finished VOB files for the tests in two ways. Some measures decode with ffmpeg and
 * ffprobe: flash and beep instants, a circle's shape, patch levels and the comb detector. Others
 * parse bytes directly: MPEG-2 picture and GOP headers, program stream packs and their PES
 * packets, AC-3 frame headers and the title set IFO header. The byte parsers share the Bits reader
 * and work on raw elementary streams copied out by ffmpeg, except ReadPacks, which reads the VOB
 * file itself. ReadStreamLimits combines the pack scan, ffprobe's key frame flags and the GOP time
 * codes into one StreamLimits.
 */
#include "tests/support/ViewerMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/Clips.h"
#include "tests/support/FileText.h"

namespace {

// Uses shell single quoting: each ' inside becomes '\'' so that, e.g., it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

double StartTime(const std::string& vob, const char* stream) {
    const std::string out = CommandOutput(std::string("ffprobe -v error -select_streams ") + stream +
                                          " -show_entries stream=start_time -of csv=p=0 " + Quoted(vob));
    // atof gives 0 when ffprobe printed nothing or no number.
    return std::atof(out.c_str());
}

std::vector<unsigned char> GrayFrame(const std::string& vob, int& width, int& height) {
    const std::string size =
        CommandOutput("ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 " + Quoted(vob));
    width = height = 0;
    // ffprobe prints "width,height", e.g. "720,576"; both stay 0 when the text cannot be parsed.
    std::sscanf(size.c_str(), "%d,%d", &width, &height);
    // Takes one decoded picture from 1 s in, one byte of luma per pixel, rows top to bottom.
    const std::string raw = CommandOutput("ffmpeg -v error -ss 1 -i " + Quoted(vob) + " -frames:v 1 -vf format=gray -f rawvideo - ");
    return std::vector<unsigned char>(raw.begin(), raw.end());
}

// Bit reader over a few bytes, most significant bit first.
struct Bits {
    const unsigned char* data;
    size_t position = 0;
    // Reads count bits, most significant first, and advances position. The caller must make sure
    // the bytes exist.
    unsigned Take(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++position) value = value << 1 | ((data[position / 8] >> (7 - position % 8)) & 1);
        return value;
    }
};

}  // namespace

std::vector<double> FlashesAndBeeps::OffsetsMs() const {
    std::vector<double> offsets;
    for (double flash : flashes) {
        for (double beep : beeps) {
            // Every pair within 0.5 s counts, so one flash can give more than one offset. E.g. a
            // flash at 2.040 s and a beep at 2.000 s gives +40.
            if (std::fabs(flash - beep) < 0.5) offsets.push_back((flash - beep) * 1000.0);
        }
    }
    return offsets;
}

FlashesAndBeeps ReadFlashesAndBeeps(const std::string& vob) {
    FlashesAndBeeps found;
    std::istringstream frames(CommandOutput("ffprobe -v error -f lavfi -i " + Quoted("movie=" + vob + ",signalstats") +
                                            " -show_entries frame=pts_time:frame_tags=lavfi.signalstats.YAVG -of csv=p=0"));
    std::string line;
    bool lit = false;
    while (std::getline(frames, line)) {
        double time = 0, luma = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf", &time, &luma) != 2) continue;
        // A flash starts on the first frame whose average luma rises above 100 after a darker one;
        // frames that stay lit add nothing.
        if (luma > 100 && !lit) found.flashes.push_back(time);
        lit = luma > 100;
    }
    // Decoded samples count from 0, so the audio stream's start time puts the beeps on the same
    // clock as the frame times.
    const double start = StartTime(vob, "a:0");
    const std::string samples = CommandOutput("ffmpeg -v error -i " + Quoted(vob) + " -map 0:a:0 -ac 1 -ar 48000 -f s16le -");
    long last = -48000;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        // Builds a little-endian, signed 16-bit sample from two bytes.
        const int value = static_cast<int16_t>(static_cast<unsigned char>(samples[i]) | static_cast<unsigned char>(samples[i + 1]) << 8);
        const long n = static_cast<long>(i / 2);
        // A beep starts at a loud sample (above 3000) that comes more than 24000 samples after the
        // previous loud one, which is half a second at 48 kHz. last starts at -48000, so a beep at
        // sample 0 still counts. E.g. with start 0.3, a beep at sample 96000 is at 2.3 s.
        if (std::abs(value) > 3000 && n - last > 24000) found.beeps.push_back(start + n / 48000.0);
        if (std::abs(value) > 3000) last = n;
    }
    return found;
}

CircleShape ReadCircle(const std::string& vob, double displayAspect) {
    int width = 0, height = 0;
    const std::vector<unsigned char> gray = GrayFrame(vob, width, height);
    CircleShape shape;
    // Returns an empty shape (roundness 0) when the frame or its size is missing.
    if (width <= 0 || height <= 0 || gray.size() < static_cast<size_t>(width * height)) return shape;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only pixels above 200 belong to the circle, and the box is the bounds of all such
            // pixels.
            if (gray[static_cast<size_t>(y * width + x)] <= 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return shape;
    // This is the shown width of one pixel against its height. E.g. 720x576 shown at 4/3 gives
    // 4/3*576/720 = 1.0667, so a box 150 wide and 160 tall gives 150*1.0667/160 = 1.0.
    const double pixelAspect = displayAspect * height / width;
    shape.roundness = (right - left + 1) * pixelAspect / (bottom - top + 1);
    // The marker is a grey band across the top of the picture, above the circle.
    int marker = 0;
    // Rows above the circle, in its centre column, count as marker when their level lies strictly
    // between 90 and 170. More than 3 such rows are needed.
    for (int y = 0; y < top; ++y) {
        const int level = gray[static_cast<size_t>(y * width + (left + right) / 2)];
        if (level > 90 && level < 170) ++marker;
    }
    shape.markerOnTop = marker > 3;
    return shape;
}

std::vector<int> ReadPatchLevels(const std::string& vob, const std::vector<int>& lefts) {
    std::vector<int> levels;
    for (int left : lefts) {
        const std::string raw =
            CommandOutput("ffmpeg -v error -ss 1 -i " + Quoted(vob) + " -vf scale=1280:720,crop=100:100:" + std::to_string(left) +
                          ":310,scale=1:1:flags=area,format=yuv444p -frames:v 1 -f rawvideo -");
        // Stores -1 when nothing was decoded.
        levels.push_back(raw.empty() ? -1 : static_cast<unsigned char>(raw[0]));
    }
    return levels;
}

StreamFlags ReadStreamFlags(const std::string& vob) {
    // Copies the video out as a bare MPEG-2 elementary stream, so only its own start codes remain.
    const std::string es = CommandOutput("ffmpeg -v error -i " + Quoted(vob) + " -map 0:v:0 -c copy -f mpeg2video -");
    StreamFlags flags;
    const auto* data = reinterpret_cast<const unsigned char*>(es.data());
    // Up to 37 bits (5 bytes from i+4) are read below, hence the guard at i+9.
    for (size_t i = 0; i + 9 < es.size(); ++i) {
        // Matches the extension start code 00 00 01 B5; the high four bits of the next byte name
        // the extension.
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1 || data[i + 3] != 0xB5) continue;
        const int extension = data[i + 4] >> 4;
        // In the sequence extension, the four identifier bits and the 8-bit profile and level come
        // first, then progressive_sequence as bit 3 of the second byte. The value stays -1 when no
        // such extension is found.
        if (extension == 1) flags.progressiveSequence = (data[i + 5] >> 3) & 1;
        if (extension == 8) {
            // Picture coding extension: f_codes, DC precision, structure, then the flags.
            Bits bits{data + i + 4};
            // Skips the identifier, four 4-bit f_codes, DC precision and picture structure.
            bits.Take(4 + 16 + 2 + 2);
            const unsigned topFirst = bits.Take(1);
            // Skips the seven flags between top_field_first and progressive_frame.
            bits.Take(7);
            const unsigned progressive = bits.Take(1);
            ++flags.pictures;
            flags.topFieldFirst += static_cast<int>(topFirst);
            flags.progressiveFrames += static_cast<int>(progressive);
        }
    }
    return flags;
}

namespace {

// A 33-bit clock value in 90 kHz ticks, from the 5 bytes of a PTS or DTS field.
double TimeStamp(const unsigned char* b) {
    // The 33 bits are split 3/15/15 with a marker bit after each part; e.g. 180000 ticks is 2 s.
    const uint64_t ticks = (static_cast<uint64_t>((b[0] >> 1) & 7) << 30) | (static_cast<uint64_t>(b[1]) << 22) |
                           (static_cast<uint64_t>(b[2] >> 1) << 15) | (static_cast<uint64_t>(b[3]) << 7) | (b[4] >> 1);
    return static_cast<double>(ticks) / 90000.0;
}

// The system clock of an MPEG-2 pack header (the 6 bytes after its start code), in seconds.
double PackClock(const unsigned char* b) {
    // The 33-bit base in 90 kHz ticks is spread over the bytes around marker bits, followed by a
    // 9-bit extension in 27 MHz ticks. E.g. base 90000 with extension 270 gives 1.00001 s.
    const uint64_t base = (static_cast<uint64_t>((b[0] >> 3) & 7) << 30) | (static_cast<uint64_t>(b[0] & 3) << 28) |
                          (static_cast<uint64_t>(b[1]) << 20) | (static_cast<uint64_t>(b[2] >> 3) << 15) |
                          (static_cast<uint64_t>(b[2] & 3) << 13) | (static_cast<uint64_t>(b[3]) << 5) | (b[4] >> 3);
    const unsigned extension = ((b[4] & 3) << 7) | (b[5] >> 1);
    return static_cast<double>(base) / 90000.0 + extension / 27000000.0;
}

// Holds one pack's measures: bytes counts the whole pack with header and stuffing, and videoBytes
// counts the video PES packets in it, each with its 6-byte header.
struct Pack {
    double clock = 0;
    long long videoBytes = 0, bytes = 0;
    bool late = false;
};

// The VOB's packs in order: their clock, their video bytes, and whether video in them came
// after the decoding time of the picture it belongs to (the last one announced).
std::vector<Pack> ReadPacks(const std::string& vob) {
    const std::string bytes = ReadFileBytes(vob);
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<Pack> packs;
    double decodeTime = -1;
    // 14 bytes is the fixed pack header. at moves one byte at a time until it finds 00 00 01 BA.
    for (size_t at = 0; at + 14 <= bytes.size();) {
        if (d[at] != 0 || d[at + 1] != 0 || d[at + 2] != 1 || d[at + 3] != 0xBA) {
            ++at;
            continue;
        }
        Pack pack;
        pack.clock = PackClock(d + at + 4);
        // The low three bits of the last header byte give the stuffing length that follows the
        // header.
        size_t next = at + 14 + (d[at + 13] & 7);
        // PES packets follow until the next pack start, or until bytes that are not a start code.
        // Each packet is 6 bytes plus its length field.
        while (next + 6 <= bytes.size() && d[next] == 0 && d[next + 1] == 0 && d[next + 2] == 1 && d[next + 3] != 0xBA) {
            const size_t length = (static_cast<size_t>(d[next + 4]) << 8) | d[next + 5];
            if (d[next + 3] == 0xE0 && next + 14 <= bytes.size()) {
                // PTS_DTS_flags 3 means PTS then DTS, with the DTS at offset 14. 2 means PTS only,
                // at offset 9, and that PTS is then also the decoding time.
                const unsigned flags = d[next + 7] >> 6;
                if (flags == 3 && next + 19 <= bytes.size()) decodeTime = TimeStamp(d + next + 14);
                if (flags == 2) decodeTime = TimeStamp(d + next + 9);
                pack.videoBytes += static_cast<long long>(length) + 6;
                // A pack is late when its clock is more than 1 ms past the last decoding time
                // announced, which may come from an earlier pack.
                pack.late = pack.late || (decodeTime >= 0 && pack.clock > decodeTime + 0.001);
            }
            next += 6 + length;
        }
        // A last PES packet whose length runs past the end is clamped to the file's end.
        pack.bytes = static_cast<long long>(std::min(next, bytes.size()) - at);
        packs.push_back(pack);
        // at + 1 makes sure the scan always moves forward.
        at = std::max(next, at + 1);
    }
    return packs;
}

// The most bits that arrive within any one second of the packs' clock. The clock starts
// again where a movie (a cell) begins with a clock of its own: windows stay within one run.
double PeakPerSecond(const std::vector<Pack>& packs, long long Pack::*field) {
    double peak = 0;
    size_t runStart = 0;
    for (size_t end = 1; end <= packs.size(); ++end) {
        // A run ends where the clock goes backwards, or at the end of the list; only then is that
        // run scanned.
        if (end < packs.size() && packs[end].clock >= packs[end - 1].clock) continue;
        double sum = 0;
        // Uses a two-pointer window: for each first pack, the sum covers the packs whose clock is
        // less than 1 s later, in bits. E.g. clocks 0, 0.5 and 1.2 with 2048 bytes each: the
        // window from 0 holds two packs (32768 bits), and the one from 0.5 holds two as well.
        for (size_t first = runStart, last = runStart; first < end; ++first) {
            while (last < end && packs[last].clock < packs[first].clock + 1.0) sum += packs[last++].*field * 8.0;
            peak = std::max(peak, sum);
            sum -= packs[first].*field * 8.0;
        }
        runStart = end;
    }
    return peak;
}

// closed_gop of every GOP header that begins a movie: each encoder numbers its GOPs' time
// codes from 00:00:00:00, and the authoring tool keeps them.
void CountMovieStarts(const std::string& vob, StreamLimits& limits) {
    const std::string es = CommandOutput("ffmpeg -v error -i " + Quoted(vob) + " -map 0:v:0 -c copy -f mpeg2video -");
    const auto* data = reinterpret_cast<const unsigned char*>(es.data());
    for (size_t i = 0; i + 7 < es.size(); ++i) {
        // Matches the GOP header 00 00 01 B8. The time code and closed_gop take 26 bits, or 4
        // bytes from i+4, hence the guard at i+7.
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1 || data[i + 3] != 0xB8) continue;
        // time_code: drop flag, hours, minutes, a marker bit, seconds, pictures (25 bits); then closed_gop.
        Bits bits{data + i + 4};
        const unsigned drop = bits.Take(1), hours = bits.Take(5), minutes = bits.Take(6);
        bits.Take(1);
        const unsigned seconds = bits.Take(6), pictures = bits.Take(6), closed = bits.Take(1);
        // Only a time code of all zeros counts; the marker bit is left out of the sum.
        if (drop + hours + minutes + seconds + pictures != 0) continue;
        ++limits.movieStarts;
        limits.closedMovieStarts += static_cast<int>(closed);
    }
}

}  // namespace

StreamLimits ReadStreamLimits(const std::string& vob) {
    StreamLimits limits;
    const std::vector<Pack> packs = ReadPacks(vob);
    limits.peakVideoBits = PeakPerSecond(packs, &Pack::videoBytes);
    limits.peakMuxBits = PeakPerSecond(packs, &Pack::bytes);
    for (const Pack& pack : packs) {
        // A pack counts as video when it holds any video bytes.
        limits.videoPacks += pack.videoBytes > 0 ? 1 : 0;
        limits.lateVideoPacks += pack.late ? 1 : 0;
    }
    // Key frames as ffprobe marks them, in decoding order.
    std::istringstream lines(CommandOutput("ffprobe -v error -select_streams v -show_entries packet=flags -of csv=p=0 " + Quoted(vob)));
    int gop = 0;
    for (std::string line; std::getline(lines, line);) {
        // Each line is one video packet in decoding order, and a line with K resets the count to
        // 1. E.g. key, plain, plain, key gives 3.
        gop = line.find('K') != std::string::npos ? 1 : gop + 1;
        limits.longestGop = std::max(limits.longestGop, gop);
    }
    CountMovieStarts(vob, limits);
    return limits;
}

FieldDetection DetectFields(const std::string& vob) {
    FieldDetection fields;
    // idet prints its counts on standard error, so ShellOutput is used to merge that into the
    // output.
    const std::string out = ShellOutput("ffmpeg -nostdin -i " + Quoted(vob) + " -an -vf idet -f null -");
    std::smatch match;
    static const std::regex multi("Multi frame detection: TFF: *([0-9]+) BFF: *([0-9]+) Progressive: *([0-9]+)");
    // Only the multi-frame totals are read; all three stay 0 when that line is missing.
    if (std::regex_search(out, match, multi)) {
        fields.topFirst = std::stoi(match[1]);
        fields.bottomFirst = std::stoi(match[2]);
        fields.progressive = std::stoi(match[3]);
    }
    return fields;
}

int IfoAudioChannels(const std::string& vtsIfo) {
    std::ifstream in(vtsIfo, std::ios::binary);
    std::string header(0x20C, '\0');
    // Returns 0 when the file holds fewer than 0x20C bytes.
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return 0;
    if (header.compare(0, 12, "DVDVIDEO-VTS") != 0 || static_cast<unsigned char>(header[0x203]) == 0) return 0;
    // Takes the low three bits plus one, e.g. 5 gives 6.
    return (static_cast<unsigned char>(header[0x205]) & 7) + 1;
}

std::map<int, double> SoundSecondsByChannels(const std::string& vob) {
    const std::string ac3 = CommandOutput("ffmpeg -v error -i " + Quoted(vob) + " -map 0:a:0 -c copy -f ac3 -");
    static const int kilobits[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
    static const int modeChannels[] = {2, 1, 2, 3, 3, 4, 4, 5};
    std::map<int, double> seconds;
    const auto* data = reinterpret_cast<const unsigned char*>(ac3.data());
    size_t i = 0;
    // The guard leaves room for the header bytes read below, up to i+6.
    while (i + 8 < ac3.size()) {
        if (data[i] != 0x0B || data[i + 1] != 0x77) {
            ++i;
            continue;
        }
        const unsigned sizeCode = data[i + 4] & 0x3F;
        // The top two bits of the fifth byte must be 0, and the size code must fit the table;
        // otherwise the match is treated as a false sync word.
        if ((data[i + 4] >> 6) != 0 || sizeCode / 2 >= std::size(kilobits)) {  // 48 kHz only on a DVD
            ++i;
            continue;
        }
        Bits bits{data + i + 6};
        // Reads acmod (3 bits), then the optional fields: centre mix level when there are three
        // front channels, surround mix level when there is a surround channel, and the surround
        // mode for 2/0. The LFE bit comes last.
        const unsigned mode = bits.Take(3);
        if ((mode & 1) && mode != 1) bits.Take(2);
        if (mode & 4) bits.Take(2);
        if (mode == 2) bits.Take(2);
        // E.g. mode 7 (five channels) with the LFE bit set counts as 6.
        const int channels = modeChannels[mode] + static_cast<int>(bits.Take(1));
        // Each frame carries 1536 samples, which is 32 ms at 48 kHz.
        seconds[channels] += 1536.0 / 48000.0;
        // At 48 kHz the frame length in bytes is four times the kilobits; e.g. size code 30 gives
        // 448 kbit/s and 1792 bytes. Size codes come in pairs that share one rate, hence the
        // halving.
        i += static_cast<size_t>(kilobits[sizeCode / 2]) * 4;
    }
    return seconds;
}
