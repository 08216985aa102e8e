// What a viewer sees of discs made from the videos people bring: one line per kind of source
// with the figure that says whether it came out right, for comparing one change with the next.
//   fidelity [seconds of the sync clips]     default 60
// Needs the real ffmpeg, dvdauthor and the built vidorra-cli beside it.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ExecutablePath.h"
#include "platform/TextCodec.h"
#include "tests/support/Clips.h"
#include "tests/support/SourceClips.h"
#include "tests/support/ViewerMeasures.h"

namespace {

// The scratch folder that main sets before any case runs; Path puts every clip and disc folder
// under it, so each case function needs it set first.
std::string work;

// vidorra-cli is looked for in the folder holding this executable, not on the PATH.
std::string BinFolder() { return platform::Narrow(platform::ExecutableFolder()); }

std::string Path(const std::string& name) { return work + "/" + name; }

// Compiles with vidorra-cli (no burn) and returns the title's VOB, or "" after a failure.
std::string Disc(const std::vector<std::string>& files, const std::string& tv, const std::string& name) {
    // The disc folder and each source are single-quoted, so paths with spaces reach the tool as
    // one argument; the TV standard goes in unquoted.
    std::string command = BinFolder() + "/vidorra-cli compile --no-burn --tv " + tv + " --folder '" + Path(name) + "'";
    for (const std::string& file : files) command += " '" + file + "'";
    // All output is thrown away, so only the exit status decides success.
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // A nonzero status gives "", which every caller treats as a failed disc; on success the path
    // of the first title's VOB is built, not looked up.
    return status == 0 ? Path(name) + "/VIDEO_TS/VTS_01_1.VOB" : "";
}

// Each case makes a flash-and-beep clip at its own frame and sample rate, compiles it onto a disc
// of the given standard, and compares the picture-to-sound offsets read from the disc with those
// read from the source.
void Sync(double seconds) {
    const struct {
        const char* name;
        const char* rate;
        int sampleRate;
        const char* tv;
    } cases[] = {
        {"25 fps onto PAL", "25", 48000, "pal"},
        {"50 fps onto PAL", "50", 48000, "pal"},
        {"60 fps onto PAL", "60", 48000, "pal"},
        {"30 fps onto PAL", "30", 48000, "pal"},
        {"59.94 fps onto NTSC", "60000/1001", 48000, "ntsc"},
        {"50 fps onto NTSC", "50", 48000, "ntsc"},
        {"30 fps 44.1 kHz onto NTSC", "30", 44100, "ntsc"},
    };
    // Numbers the clips and disc folders sync0 to sync6, so no case overwrites another's files.
    int index = 0;
    for (const auto& c : cases) {
        const std::string clip = Path("sync" + std::to_string(index) + ".mp4");
        // If the clip cannot be made, no compile is tried and the VOB stays "".
        const std::string vob =
            clips::FlashAndBeep(clip, c.rate, c.sampleRate, seconds + 0.5) ? Disc({clip}, c.tv, "sync" + std::to_string(index)) : "";
        ++index;
        // An empty VOB gives no offsets, which the check below reports as failed.
        const std::vector<double> offsets = vob.empty() ? std::vector<double>{} : ReadFlashesAndBeeps(vob).OffsetsMs();
        // The source's own offsets: its frames fall on its own grid, not exactly on the beeps.
        const std::vector<double> own = ReadFlashesAndBeeps(clip).OffsetsMs();
        // Offsets are compared by position, first with first and last with last, so a disc that
        // found a different number of pairs than the source counts as failed.
        if (offsets.empty() || own.size() != offsets.size()) {
            std::printf("%-36s failed\n", c.name);
            continue;
        }
        std::printf("%-36s picture - sound: first %+4.0f ms, last %+4.0f ms (source's own %+3.0f, %+3.0f; %zu pairs over %.0f s)\n", c.name,
                    offsets.front(), offsets.back(), own.front(), own.back(), offsets.size(), seconds);
    }
}

// The circle is read at a 4:3 display aspect, so a width/height figure of 1 means it shows round
// on the disc.
void Portrait() {
    const std::string clip = Path("portrait.mp4");
    const std::string vob = clips::Portrait(clip) ? Disc({clip}, "pal", "portrait") : "";
    const CircleShape circle = vob.empty() ? CircleShape{} : ReadCircle(vob, 4.0 / 3.0);
    std::printf("%-36s circle width/height %.3f, %s\n", "portrait phone clip (turned 90)", circle.roundness,
                circle.markerOnTop ? "upright" : "NOT upright");
}

void Colours() {
    // Positions handed to ReadPatchLevels; the three levels come back in this order as white, grey
    // and red.
    const std::vector<int> patches = {150, 590, 1030};
    std::vector<int> sdr;
    for (const std::string transfer : {"bt709", "smpte2084", "arib-std-b67"}) {
        const std::string clip = Path(transfer + ".mp4");
        const std::string vob = clips::Patches(clip, transfer) ? Disc({clip}, "pal", transfer) : "";
        // Three -1 values keep the printout below indexable when the disc failed.
        const std::vector<int> levels = vob.empty() ? std::vector<int>{-1, -1, -1} : ReadPatchLevels(vob, patches);
        // bt709 must come first in the list: sdr[1] is read on every pass, and an empty sdr would
        // be indexed out of range.
        if (transfer == "bt709") sdr = levels;
        std::printf("%-36s white %3d, grey %3d (SDR render %3d), red luma %3d (BT.601: 92)\n",
                    (transfer == "bt709" ? "SDR HD (BT.709)" : "HDR " + transfer).c_str(), levels[0], levels[1], sdr[1], levels[2]);
    }
}

void Fields() {
    const std::string dv = Path("tape.avi"), hd = Path("camera.mp4"), phone = Path("phone.mp4");
    // All three sources are made once up front and shared by the five cases; any one failing skips
    // the whole group.
    if (!clips::DvTape(dv, 4) || !clips::Interlaced1080(hd, 4) || !MakeClip(phone, ClipSpec{640, 360, "25", 4})) {
        std::printf("interlaced sources: the clips could not be made\n");
        return;
    }
    const struct {
        const char* name;
        std::string file;
        const char* tv;
    } cases[] = {{"DV tape onto PAL", dv, "pal"},
                 {"DV tape onto NTSC", dv, "ntsc"},
                 {"1080i50 onto PAL", hd, "pal"},
                 {"1080i50 onto NTSC", hd, "ntsc"},
                 {"progressive 25p onto PAL", phone, "pal"}};
    int index = 0;
    for (const auto& c : cases) {
        // The disc result is not checked here, so a failed compile passes an empty path to both
        // readers.
        const std::string vob = Disc({c.file}, c.tv, "fields" + std::to_string(index++));
        const StreamFlags flags = ReadStreamFlags(vob);
        const FieldDetection seen = DetectFields(vob);
        // Sets the MPEG-2 field flags written on the disc beside the combing actually detected in
        // its pictures.
        std::printf("%-36s progressive_sequence %d, pictures %d: top first %d, progressive %d; combs seen: TFF %d BFF %d none %d\n", c.name,
                    flags.progressiveSequence, flags.pictures, flags.topFieldFirst, flags.progressiveFrames, seen.topFirst,
                    seen.bottomFirst, seen.progressive);
    }
}

void Rates() {
    const std::string clip = Path("mixed.mp4");
    // With no clip, this case prints nothing at all.
    if (!clips::MixedRate(clip)) return;
    const std::string plan = ShellOutput(BinFolder() + "/vidorra-cli compile --no-burn --dry-run '" + clip + "'");
    const size_t fps = plan.find(" fps");
    // Walks back from the first " fps" to the space before it, so a plan reading "at 29.97 fps"
    // yields "29.97".
    const size_t start = plan.rfind(' ', fps - 1);
    // The 13 added below is the length of "TV standard  "; the value runs to the next space.
    const size_t tv = plan.find("TV standard  ");
    std::printf("%-36s reported %s fps, %s\n", "30/24 fps mix (phone)", plan.substr(start + 1, fps - start - 1).c_str(),
                tv == std::string::npos ? "?" : plan.substr(tv + 13, plan.find(' ', tv + 13) - tv - 13).c_str());
}

void Sound() {
    std::vector<std::string> files;
    for (int channels : {1, 2, 6}) {
        files.push_back(Path("sound" + std::to_string(channels) + ".mp4"));
        // Whether the clip was made is not checked; a failure shows up as a failed disc.
        clips::SoundLayout(files.back(), channels, 6);
    }
    const std::string vob = Disc(files, "pal", "sound");
    std::string cells;
    // Durations are rounded to whole seconds, for example 5.6 prints as "6 s".
    for (const auto& [channels, seconds] : SoundSecondsByChannels(vob)) {
        cells += " " + std::to_string(channels) + " ch " + std::to_string(static_cast<int>(std::lround(seconds))) + " s;";
    }
    std::printf("%-36s IFO declares %d channels; sound on the disc:%s\n", "mono + stereo + 5.1 in one title",
                IfoAudioChannels(Path("sound/VIDEO_TS/VTS_01_0.IFO")), cells.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // atof turns a non-numeric argument into 0 seconds.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    char folder[] = "/tmp/vidorra-fidelity-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so folder then names the new directory.
    if (!::mkdtemp(folder)) return 1;
    work = folder;
    // vidorra-cli keeps its log and settings under a home of its own here.
    ::setenv("HOME", folder, 1);
    ::setenv("XDG_CONFIG_HOME", (work + "/config").c_str(), 1);
    Sync(seconds);
    Portrait();
    Colours();
    Fields();
    Rates();
    Sound();
    // Also removes the HOME and config folder set above.
    std::filesystem::remove_all(work);
    return 0;
}
