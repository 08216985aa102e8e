#include "tools/MediaProbe.h"

#include <cstdio>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "tools/EncoderContract.h"

namespace tools {
namespace {

// The library describes a format only through its log, whose callback takes no context of
// ours: the text being gathered has to be reachable from here. A tool reads one file.
std::string* logText = nullptr;

void CaptureLog(void* context, int level, const char* format, va_list arguments) {
    if (!logText || level > AV_LOG_INFO) return;
    char line[4096];
    int printPrefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &printPrefix);
    *logText += line;
}

std::string Ratio(AVRational value, char separator) { return std::to_string(value.num) + separator + std::to_string(value.den); }

AVStream* FirstVideo(const AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        AVStream* stream = format.streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            return stream;
        }
    }
    return nullptr;
}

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
        std::snprintf(seconds, sizeof seconds, "%.6f", static_cast<double>(format.duration) / AV_TIME_BASE);
        video["duration"] = seconds;
    }
}

}  // namespace

MediaFacts ReadMediaFacts(const std::string& path) {
    MediaFacts facts;
    logText = &facts.dump;
    av_log_set_callback(CaptureLog);
    const std::string input = SafeInputPath(path);
    AVFormatContext* format = nullptr;
    const int opened = avformat_open_input(&format, input.c_str(), nullptr, nullptr);
    if (opened < 0) {
        char why[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(opened, why, sizeof why);
        facts.error = why;
    } else {
        facts.opened = true;
        avformat_find_stream_info(format, nullptr);
        av_dump_format(format, 0, input.c_str(), 0);
        if (AVStream* video = FirstVideo(*format)) DescribeVideo(*format, *video, facts.video);
        facts.hasAudio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
        avformat_close_input(&format);
    }
    av_log_set_callback(av_log_default_callback);
    logText = nullptr;
    return facts;
}

}  // namespace tools
