/*
 * Opens a media file once with libavformat and turns what it finds into MediaFacts. These hold the
 * format description the library logs, the values of the first video stream that is not an
 * attached picture (under ffprobe's names), the audio channel count, and a problem in plain words
 * when the file is not usable video. ReadMediaFacts first rejects folders and other files that are
 * not regular. It then points the shared `logText` at `facts.dump`, installs CaptureLog so the
 * library's output is gathered, and puts the default log callback back at the end. What the open
 * and the stream search found goes into an OpenFindings, which ProblemOf turns into the message.
 * Because `logText` is global, calls must not overlap.
 */
#include "tools/MediaProbe.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
#include <libavutil/mastering_display_metadata.h>
#include <libavutil/pixdesc.h>
}

#include "tools/EncoderContract.h"

namespace tools {
namespace {

// The library describes a format only through its log, whose callback takes no context of
// ours: the text being gathered has to be reachable from here. A tool reads one file.
std::string* logText = nullptr;

// Drops messages more verbose than info, which have higher level numbers, and drops everything
// when no text is being gathered. A formatted line longer than the buffer is cut to fit it.
void CaptureLog(void* context, int level, const char* format, va_list arguments) {
    if (!logText || level > AV_LOG_INFO) return;
    char line[4096];
    int printPrefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &printPrefix);
    *logText += line;
}

// For example, {16, 9} with ':' gives "16:9".
std::string Ratio(AVRational value, char separator) { return std::to_string(value.num) + separator + std::to_string(value.den); }

// Attached pictures such as cover art are streams of video type, so they are told apart by this
// flag.
bool IsStill(const AVStream& stream) { return stream.disposition & AV_DISPOSITION_ATTACHED_PIC; }

// Takes the first matching stream in the file's stream order, or null when there is none.
AVStream* FirstVideo(const AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        AVStream* stream = format.streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !IsStill(*stream)) return stream;
    }
    return nullptr;
}

bool HasStill(const AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        if (IsStill(*format.streams[i])) return true;
    }
    return false;
}

// Degrees clockwise that a player turns the stored picture, 0, 90, 180 or 270.
int RotationOf(const AVStream& stream) {
    // Without a display matrix the picture is shown as stored.
    const uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return 0;
    // The library gives the counterclockwise angle, so it is negated to get clockwise degrees.
    const double turn = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(turn)) return 0;
    // Rounds to the nearest quarter turn and folds the result into 0 to 3. For example, a turn of
    // -90 gives quarter -1, then ((-1 % 4) + 4) % 4 = 3, which is 270 degrees.
    const long quarter = std::lround(turn / 90.0);
    return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

const char* FieldOrderName(AVFieldOrder order) {
    switch (order) {
        case AV_FIELD_PROGRESSIVE:
            return "progressive";
        case AV_FIELD_TT:
            return "tt";
        case AV_FIELD_BB:
            return "bb";
        case AV_FIELD_TB:
            return "tb";
        case AV_FIELD_BT:
            return "bt";
        default:
            return "unknown";
    }
}

// The brightest the picture gets, in nits, when the file says so.
double PeakLuminance(const AVStream& stream) {
    // Prefers MaxCLL from the content light level, then the mastering display's peak. The size
    // checks skip side data too short for its struct, and 0 means the file states no peak.
    size_t size = 0;
    if (const uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_CONTENT_LIGHT_LEVEL, &size)) {
        const auto* light = reinterpret_cast<const AVContentLightMetadata*>(data);
        if (size >= sizeof *light && light->MaxCLL > 0) return light->MaxCLL;
    }
    if (const uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA, &size)) {
        const auto* mastering = reinterpret_cast<const AVMasteringDisplayMetadata*>(data);
        if (size >= sizeof *mastering && mastering->has_luminance && mastering->max_luminance.den > 0) {
            return av_q2d(mastering->max_luminance);
        }
    }
    return 0;
}

// Fills `video` only with the values that are known. The two aspect ratios, both frame rates and
// the duration are left out when their denominator is zero or the duration is unknown.
void DescribeVideo(AVFormatContext& format, AVStream& stream, std::map<std::string, std::string>& video) {
    const AVCodecParameters& codec = *stream.codecpar;
    video["width"] = std::to_string(codec.width);
    video["height"] = std::to_string(codec.height);
    const AVRational sample = av_guess_sample_aspect_ratio(&format, &stream, nullptr);
    if (sample.num > 0 && sample.den > 0) {
        video["sample_aspect_ratio"] = Ratio(sample, ':');
        AVRational shown{0, 1};
        // As ffprobe reduces it.
        av_reduce(&shown.num, &shown.den, int64_t{codec.width} * sample.num, int64_t{codec.height} * sample.den, 1024 * 1024);
        video["display_aspect_ratio"] = Ratio(shown, ':');
    }
    if (stream.r_frame_rate.den > 0) video["r_frame_rate"] = Ratio(stream.r_frame_rate, '/');
    if (stream.avg_frame_rate.den > 0) video["avg_frame_rate"] = Ratio(stream.avg_frame_rate, '/');
    if (format.duration != AV_NOPTS_VALUE) {
        char seconds[64];
        // The duration is in AV_TIME_BASE units, so 90500000 becomes "90.500000".
        std::snprintf(seconds, sizeof seconds, "%.6f", static_cast<double>(format.duration) / AV_TIME_BASE);
        video["duration"] = seconds;
    }
    video["rotation"] = std::to_string(RotationOf(stream));
    // DV is always woven bottom field first, and its decoder does not say so before decoding.
    const bool dv = codec.codec_id == AV_CODEC_ID_DVVIDEO && codec.field_order == AV_FIELD_UNKNOWN;
    video["field_order"] = dv ? "bb" : FieldOrderName(codec.field_order);
    // Each colour value is stored only when the library has a name for it.
    if (const char* name = av_color_transfer_name(codec.color_trc)) video["color_transfer"] = name;
    if (const char* name = av_color_space_name(codec.color_space)) video["color_space"] = name;
    if (const char* name = av_color_primaries_name(codec.color_primaries)) video["color_primaries"] = name;
    // Rounded to whole nits, for example 1000.4 becomes "1000".
    if (const double peak = PeakLuminance(stream); peak > 0) video["max_luminance"] = std::to_string(std::lround(peak));
}

// Returns up to the first 4096 bytes: less for a short file, and an empty string when the file
// cannot be read.
std::string FileHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

// Printable text (any UTF-8), no control bytes but the usual white space.
bool LooksLikeText(const std::string& head) {
    // An empty head is not text, and any NUL byte marks the data as binary. Up to 1% of the bytes
    // may be other control bytes: of 4096 bytes, 40 pass (4000 <= 4096) but 41 do not (4100 >
    // 4096).
    if (head.empty()) return false;
    size_t odd = 0;
    for (unsigned char c : head) {
        if (c == 0) return false;
        if (c < 32 && c != '\n' && c != '\r' && c != '\t' && c != '\f') ++odd;
    }
    return odd * 100 <= head.size();
}

}  // namespace

// The checks run in order. A zero size wins even when the open failed, and a size of -1 (unknown)
// does not count as empty. Known error codes come next, then the text and missing-index guesses,
// then the library's own error words. An opened file yields an empty string only when it has
// video.
std::string ProblemOf(const OpenFindings& f) {
    if (f.size == 0) return "is empty";
    if (f.openError == AVERROR(ENOMEM)) return "could not be read: the system ran out of memory";
    if (f.openError == AVERROR(ENOENT)) return "does not exist";
    if (f.openError == AVERROR(EACCES)) return "cannot be read (no permission)";
    if (f.openError == AVERROR(EISDIR)) return "is a folder, not a video file";
    if (f.openError != 0) {
        if (LooksLikeText(f.head)) return "is not a video file (it holds text)";
        // The library logs this phrase while opening when a file's index is missing.
        if (f.log.find("moov atom not found") != std::string::npos) {
            return "is incomplete: its index is missing (was the copy or download cut short?)";
        }
        char why[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(f.openError, why, sizeof why);
        return std::string("is not a video file Vidorra can read (") + why + ")";
    }
    if (f.hasVideo) return "";
    if (f.hasAudio) return "holds sound but no video";
    if (f.hasStillPicture) return "holds only a still picture, no video";
    return "holds no video";
}

MediaFacts ReadMediaFacts(const std::string& path) {
    MediaFacts facts;
    struct stat kind {};
    // A failed stat, such as for a missing file, falls through so the open reports the error,
    // which ProblemOf turns into "does not exist".
    if (::stat(path.c_str(), &kind) == 0 && !S_ISREG(kind.st_mode)) {
        // Opening a pipe would wait for a writer, or eat the stream the encode needs.
        facts.problem = S_ISDIR(kind.st_mode) ? "is a folder, not a video file" : "is not a file but a pipe or a device";
        return facts;
    }
    // Must be set before the first library call that logs, so the open's messages are captured
    // too.
    logText = &facts.dump;
    av_log_set_callback(CaptureLog);
    // Only the library gets the rewritten path; both stat calls and FileHead use the path as
    // given.
    const std::string input = SafeInputPath(path);
    OpenFindings findings;
    struct stat info {};
    // When this stat fails, the size stays -1 and so is never reported as empty.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) findings.size = info.st_size;

    AVFormatContext* format = nullptr;
    const int opened = avformat_open_input(&format, input.c_str(), nullptr, nullptr);
    if (opened < 0) {
        char why[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(opened, why, sizeof why);
        facts.error = why;
        findings.openError = opened;
        // Copies what was logged so far, so ProblemOf can look for the missing-index phrase.
        findings.log = facts.dump;
        findings.head = FileHead(path);
    } else {
        facts.opened = true;
        // The result is not checked, so the stream values are whatever the search managed to fill
        // in.
        avformat_find_stream_info(format, nullptr);
        // The description goes to the log and so lands in `facts.dump`, after anything logged
        // while opening.
        av_dump_format(format, 0, input.c_str(), 0);
        if (AVStream* video = FirstVideo(*format)) DescribeVideo(*format, *video, facts.video);
        // The stream a player would pick; a negative result means there is no audio.
        const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        facts.hasAudio = audio >= 0;
        if (facts.hasAudio) facts.audioChannels = format->streams[audio]->codecpar->ch_layout.nb_channels;
        // DescribeVideo always sets width and height, so any video stream that is not a still
        // counts as video.
        findings.hasVideo = !facts.video.empty();
        findings.hasAudio = facts.hasAudio;
        findings.hasStillPicture = HasStill(*format);
        avformat_close_input(&format);
    }
    facts.problem = ProblemOf(findings);
    // Restored before `logText` is cleared, so nothing later is written into the returned facts.
    av_log_set_callback(av_log_default_callback);
    logText = nullptr;
    return facts;
}

}  // namespace tools
