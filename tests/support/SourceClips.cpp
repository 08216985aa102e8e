/*
 * Generates source clips with the ffmpeg command-line tool. Each function builds one lavfi graph
 * and encoder setup and hands it to Run, which discards all output and reports success only on
 * exit status 0. Portrait alone needs two runs, encoding and then remuxing, and it removes its
 * intermediate file afterwards.
 */
#include "tests/support/SourceClips.h"

#include <cstdlib>

namespace clips {
namespace {

bool Run(const std::string& arguments) {
    return std::system(("ffmpeg -nostdin -v error -y " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// std::to_string prints six decimals, so 2 gives "2.000000", which ffmpeg accepts as a duration.
std::string Seconds(double seconds) { return std::to_string(seconds); }

}  // namespace

bool FlashAndBeep(const std::string& path, const std::string& rate, int sampleRate, double seconds) {
    // The enable expression lights the box while t mod 2 is below 0.04, that is for 0-40 ms, then
    // 2-2.04 s, and so on. The sound is a 1 kHz sine gated by the same expression, so flash and
    // beep start together.
    return Run("-f lavfi -i \"color=black:size=640x360:rate=" + rate + ":duration=" + Seconds(seconds) +
               ",drawbox=w=iw:h=ih:color=white:t=fill:enable='lt(mod(t,2),0.04)'\" -f lavfi -i "
               "\"aevalsrc='sin(2*PI*1000*t)*lt(mod(t,2),0.04)':s=" +
               std::to_string(sampleRate) + ":d=" + Seconds(seconds) + "\" -pix_fmt yuv420p -c:v libx264 -preset ultrafast -c:a aac '" +
               path + "'");
}

bool Portrait(const std::string& path) {
    const std::string stored = path + ".stored.mp4";
    // geq sets luma 235 inside a circle of radius W/3 around the centre, 128 in the top 40 rows
    // and 16 elsewhere. transpose=clock then stores the picture as 640x360. The second run copies
    // the streams and adds rotate=90, and it runs only when the first succeeded.
    const bool made = Run("-f lavfi -i \"color=black:s=360x640:r=30:d=2,format=gray,"
                          "geq=lum='if(lt(hypot(X-W/2\\,Y-H/2)\\,W/3)\\,235\\,if(lt(Y\\,40)\\,128\\,16))',format=yuv420p\" "
                          "-vf transpose=clock -c:v libx264 -preset ultrafast '" +
                          stored + "'") &&
                      Run("-i '" + stored + "' -c copy -metadata:s:v:0 rotate=90 '" + path + "'");
    // The intermediate is removed whether or not the runs succeeded.
    std::remove(stored.c_str());
    return made;
}

bool Patches(const std::string& path, const std::string& transfer) {
    const std::string scene =
        "-f lavfi -i \"color=0x808080:s=1280x720:r=25:d=2,drawbox=x=0:y=0:w=400:h=720:color=white:t=fill,"
        "drawbox=x=880:y=0:w=400:h=720:color=0xc03020:t=fill,format=gbrpf32le\" ";
    // Any transfer other than "bt709" takes the HDR branch below.
    if (transfer == "bt709") {
        return Run(scene +
                   "-vf \"zscale=tin=bt709:min=gbr:pin=bt709:rin=full:m=bt709:t=bt709:p=bt709:r=tv,format=yuv420p\" "
                   "-color_primaries bt709 -color_trc bt709 -colorspace bt709 -c:v libx264 -preset ultrafast -crf 10 '" +
                   path + "'");
    }
    // Converts first to linear light with SDR white at 203 nits, then to BT.2020 with the
    // requested transfer in 10-bit. The x265 parameters repeat the same colour tags inside the
    // HEVC stream.
    return Run(scene +
               "-vf \"zscale=tin=bt709:min=gbr:pin=bt709:rin=full:t=linear:p=bt709:m=gbr:r=full:npl=203,format=gbrpf32le,"
               "zscale=p=bt2020:t=" +
               transfer + ":m=bt2020nc:r=tv:npl=203,format=yuv420p10le\" -color_primaries bt2020 -color_trc " + transfer +
               " -colorspace bt2020nc -c:v libx265 -preset ultrafast -x265-params log-level=error:colorprim=bt2020:transfer=" + transfer +
               ":colormatrix=bt2020nc -crf 10 '" + path + "'");
}

bool DvTape(const std::string& path, double seconds) {
    // tinterlace weaves the 50 progressive pictures a second into 25 frames of two fields, bottom
    // first. The sound is PCM stereo at 48 kHz.
    return Run("-f lavfi -i testsrc2=s=720x576:r=50:d=" + Seconds(seconds) + " -f lavfi -i sine=d=" + Seconds(seconds) +
               ":sample_rate=48000 -vf tinterlace=mode=interleave_bottom,setfield=bff -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le "
               "-ac 2 '" +
               path + "'");
}

bool Interlaced1080(const std::string& path, double seconds) {
    return Run("-f lavfi -i testsrc2=s=1920x1080:r=50:d=" + Seconds(seconds) +
               " -vf tinterlace=mode=interleave_top,setfield=tff -c:v libx264 -preset ultrafast -flags +ildct+ilme "
               "-x264-params interlaced=1:tff=1 -pix_fmt yuv420p '" +
               path + "'");
}

bool MixedRate(const std::string& path) {
    // passthrough keeps each picture's own timestamps, so the second half stays at 24 a second
    // instead of being made constant.
    return Run(
        "-f lavfi -i testsrc2=s=320x240:r=30:d=2 -f lavfi -i testsrc2=s=320x240:r=24:d=2 "
        "-filter_complex \"[0][1]concat=n=2:v=1[v]\" -map \"[v]\" -fps_mode passthrough -c:v libx264 -preset ultrafast '" +
        path + "'");
}

bool SoundLayout(const std::string& path, int channels, double seconds) {
    // Any count other than 1 or 6 gives stereo.
    const std::string layout = channels == 1 ? "mono" : channels == 6 ? "5.1" : "stereo";
    return Run("-f lavfi -i testsrc2=s=320x240:r=25:d=" + Seconds(seconds) + " -f lavfi -i \"sine=f=440:d=" + Seconds(seconds) +
               ",aformat=channel_layouts=" + layout + "\" -c:v libx264 -preset ultrafast -c:a aac -b:a 256k '" + path + "'");
}

}  // namespace clips
