// The discs made from the videos people bring, judged as a viewer would: decoded picture and
// sound, the stream's own flags and what the IFO declares. Each case compiles real generated
// clips with vidorra-cli, the real tools under it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "tests/support/Clips.h"
#include "tests/support/SourceClips.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ViewerMeasures.h"

namespace {

struct CliResult {
    int status = -1;
    std::string output;
};

std::string Q(const std::string& text) { return "'" + text + "'"; }

CliResult Cli(const std::string& arguments) {
    CliResult run;
    run.output = ShellOutput(BinFolder() + "/vidorra-cli " + arguments, &run.status);
    return run;
}

// Compiles the files into folder (no burn) and returns the title's VOB, or "" after a failure.
std::string CompileVob(const std::vector<std::string>& files, const std::string& tv, const std::string& folder) {
    std::string arguments = "compile --no-burn --tv " + tv + " --folder " + Q(folder);
    for (const std::string& file : files) arguments += " " + Q(file);
    const CliResult run = Cli(arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    return run.status == 0 ? folder + "/VIDEO_TS/VTS_01_1.VOB" : "";
}

class Fidelity : public testing::Test {
protected:
    TempFolder temp;
};

// Sound meets picture whatever the source's rate: within 20 ms at the first and the last
// flash of the clip (the sources' own offset is 0).
TEST_F(Fidelity, SoundMeetsPictureAtEveryRate) {
    const struct {
        const char* name;
        std::string rate;
        int sampleRate;
        std::string tv;
        bool afterPalClip;  // an NTSC clip inside a PAL compilation
    } cases[] = {
        {"50 fps onto PAL", "50", 48000, "pal", false},
        {"60 fps onto PAL", "60", 48000, "pal", false},
        {"30 fps onto PAL", "30", 48000, "pal", false},
        {"59.94 fps onto NTSC", "60000/1001", 48000, "ntsc", false},
        {"50 fps onto NTSC", "50", 48000, "ntsc", false},
        {"30 fps, 44.1 kHz onto NTSC", "30", 44100, "ntsc", false},
        {"NTSC clip in a PAL compilation", "30000/1001", 48000, "auto", true},
    };
    const std::string pal = temp / "pal.mp4";
    ASSERT_TRUE(clips::FlashAndBeep(pal, "25", 48000, 4.5));
    int index = 0;
    for (const auto& c : cases) {
        const std::string clip = temp / ("sync" + std::to_string(index) + ".mp4");
        ASSERT_TRUE(clips::FlashAndBeep(clip, c.rate, c.sampleRate, 10.5)) << c.name;
        const std::vector<std::string> files = c.afterPalClip ? std::vector<std::string>{pal, clip} : std::vector<std::string>{clip};
        const std::string vob = CompileVob(files, c.tv, temp / ("disc" + std::to_string(index++)));
        ASSERT_FALSE(vob.empty()) << c.name;
        const std::vector<double> offsets = ReadFlashesAndBeeps(vob).OffsetsMs();
        // The source's frames fall on its own grid: a 59.94 fps flash starts up to 16 ms late.
        const std::vector<double> own = ReadFlashesAndBeeps(clip).OffsetsMs();
        ASSERT_GE(offsets.size(), 5u) << c.name;
        ASSERT_GE(own.size(), 5u) << c.name;
        EXPECT_LE(std::fabs(offsets.front() - own.front()), 20.0) << c.name << ": first pair";
        EXPECT_LE(std::fabs(offsets.back() - own.back()), 20.0) << c.name << ": last pair";
    }
}

// A phone's portrait clip shows upright and undistorted, pillarboxed in the frame.
TEST_F(Fidelity, PortraitPhoneClipStaysUprightAndRound) {
    const std::string clip = temp / "portrait.mp4";
    ASSERT_TRUE(clips::Portrait(clip));
    const CliResult info = Cli("info " + Q(clip));
    EXPECT_NE(info.output.find("videoWidth 360"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("videoHeight 640"), std::string::npos) << info.output;
    for (const std::string tv : {"pal", "ntsc"}) {
        const std::string vob = CompileVob({clip}, tv, temp / ("portrait-" + tv));
        ASSERT_FALSE(vob.empty());
        const CircleShape circle = ReadCircle(vob, 4.0 / 3.0);  // the first video decides: 4:3
        EXPECT_NEAR(circle.roundness, 1.0, 0.03) << tv;
        EXPECT_TRUE(circle.markerOnTop) << tv;
    }
}

// HDR comes out as the SDR picture of the same scene: white stays white, grey stays grey.
// SDR HD (BT.709) is brought to BT.601 too, as players decode it.
TEST_F(Fidelity, HdrAndHdColoursAsPlayersShowThem) {
    const std::vector<int> patches = {150, 590, 1030};  // white, grey, red
    const std::string sdr = temp / "sdr.mp4";
    ASSERT_TRUE(clips::Patches(sdr, "bt709"));
    const std::vector<int> reference = ReadPatchLevels(CompileVob({sdr}, "pal", temp / "sdr"), patches);
    ASSERT_EQ(reference.size(), 3u);
    EXPECT_GE(reference[0], 230);
    // Red (192, 48, 32) has BT.601 luma 92 (BT.709's would be 83).
    EXPECT_NEAR(reference[2], 92, 4);
    for (const std::string transfer : {"smpte2084", "arib-std-b67"}) {
        const std::string clip = temp / (transfer + ".mp4");
        ASSERT_TRUE(clips::Patches(clip, transfer)) << transfer;
        const std::vector<int> levels = ReadPatchLevels(CompileVob({clip}, "pal", temp / transfer), patches);
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_GE(levels[0], 230) << transfer << ": white";
        EXPECT_NEAR(levels[1], reference[1], 10) << transfer << ": grey";
    }
}

// Fields stay fields (flagged in their order) when they come at the disc's rate; otherwise
// they are woven out; progressive pictures stay progressive.
TEST_F(Fidelity, FieldsKeptFlaggedOrWovenOut) {
    const std::string dv = temp / "tape.avi", hd = temp / "camera.mp4", progressive = temp / "phone.mp4";
    ASSERT_TRUE(clips::DvTape(dv, 2));
    ASSERT_TRUE(clips::Interlaced1080(hd, 2));
    ASSERT_TRUE(MakeClip(progressive, ClipSpec{640, 360, "25", 2}));
    const struct {
        const char* name;
        std::string file, tv;
        bool interlaced, topFirst;
    } cases[] = {
        {"DV onto PAL", dv, "pal", true, false},
        {"1080i50 onto PAL", hd, "pal", true, true},
        {"1080i50 onto NTSC", hd, "ntsc", false, false},
        {"DV onto NTSC", dv, "ntsc", false, false},
        {"progressive onto PAL", progressive, "pal", false, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string vob = CompileVob({c.file}, c.tv, temp / ("fields" + std::to_string(index++)));
        ASSERT_FALSE(vob.empty()) << c.name;
        const StreamFlags flags = ReadStreamFlags(vob);
        const FieldDetection seen = DetectFields(vob);
        ASSERT_GT(flags.pictures, 0) << c.name;
        EXPECT_EQ(flags.progressiveSequence, c.interlaced ? 0 : 1) << c.name;
        EXPECT_EQ(flags.progressiveFrames, c.interlaced ? 0 : flags.pictures) << c.name;
        EXPECT_EQ(flags.topFieldFirst, c.interlaced && c.topFirst ? flags.pictures : 0) << c.name;
        const int total = seen.topFirst + seen.bottomFirst + seen.progressive;
        ASSERT_GT(total, 0) << c.name;
        const int matching = !c.interlaced ? seen.progressive : c.topFirst ? seen.topFirst : seen.bottomFirst;
        EXPECT_GE(matching * 10, total * 9) << c.name << ": TFF " << seen.topFirst << " BFF " << seen.bottomFirst << " progressive "
                                            << seen.progressive;
    }
}

// A clip whose rate changes is reported at its average rate, not the common multiple.
TEST_F(Fidelity, UnevenRateIsReportedAtItsAverage) {
    const std::string clip = temp / "mixed.mp4";
    ASSERT_TRUE(clips::MixedRate(clip));
    const CliResult plan = Cli("compile --no-burn --dry-run " + Q(clip));
    EXPECT_EQ(plan.status, 0) << plan.output;
    EXPECT_EQ(plan.output.find("120 fps"), std::string::npos) << plan.output;
    std::smatch rate;
    ASSERT_TRUE(std::regex_search(plan.output, rate, std::regex("([0-9.]+) fps"))) << plan.output;
    EXPECT_GT(std::stod(rate[1]), 24.0) << plan.output;
    EXPECT_LT(std::stod(rate[1]), 30.0) << plan.output;
    EXPECT_NE(plan.output.find("TV standard  NTSC"), std::string::npos) << plan.output;
}

// One sound layout per title, declared by the IFO and carried by every cell.
TEST_F(Fidelity, OneSoundLayoutPerTitle) {
    const struct {
        const char* name;
        std::vector<int> channels;
        int title;
    } cases[] = {
        {"mono, stereo and 5.1", {1, 2, 6}, 2},
        {"5.1 throughout", {6, 6}, 6},
    };
    int index = 0;
    for (const auto& c : cases) {
        std::vector<std::string> files;
        for (int channels : c.channels) {
            files.push_back(temp / ("sound" + std::to_string(index) + "-" + std::to_string(files.size()) + ".mp4"));
            ASSERT_TRUE(clips::SoundLayout(files.back(), channels, 3)) << c.name;
        }
        const std::string folder = temp / ("layout" + std::to_string(index++));
        const std::string vob = CompileVob(files, "pal", folder);
        ASSERT_FALSE(vob.empty()) << c.name;
        EXPECT_EQ(IfoAudioChannels(folder + "/VIDEO_TS/VTS_01_0.IFO"), c.title) << c.name;
        const std::map<int, double> seconds = SoundSecondsByChannels(vob);
        ASSERT_EQ(seconds.size(), 1u) << c.name;
        EXPECT_EQ(seconds.begin()->first, c.title) << c.name;
        EXPECT_NEAR(seconds.begin()->second, 3.0 * static_cast<double>(files.size()), 0.5) << c.name;
    }
}

}  // namespace

// Heavy sensor noise is the hardest picture to code: it must still reach the player within
// DVD-Video's peak rates (9.8 Mbit/s of video, 10.08 Mbit/s of multiplex in any second) and
// in time for its decoding, with GOPs of at most 15 (PAL) or 18 (NTSC) pictures, and each
// movie opening on a closed GOP.
TEST_F(Fidelity, NoisyPicturesStayInsideTheDiscsPeakRates) {
    const std::string noise = temp / "noise.mkv", calm = temp / "calm.mp4";
    int status = -1;
    const std::string made = ShellOutput(
        "ffmpeg -nostdin -v error -y -f lavfi -i \"nullsrc=s=720x576:r=25:d=5,geq=lum='random(1)*255':cb=128:cr=128\" "
        "-f lavfi -i sine=duration=5 -c:v ffv1 -pix_fmt yuv420p -c:a pcm_s16le " +
            Q(noise),
        &status);
    ASSERT_EQ(status, 0) << made;
    ASSERT_TRUE(MakeClip(calm, ClipSpec{720, 576, "25", 2}));
    const struct {
        const char* tv;
        int longestGop;
    } cases[] = {{"pal", 15}, {"ntsc", 18}};
    for (const auto& c : cases) {
        const std::string vob = CompileVob({noise, calm}, c.tv, temp / (std::string("noise ") + c.tv));
        ASSERT_FALSE(vob.empty()) << c.tv;
        const StreamLimits limits = ReadStreamLimits(vob);
        EXPECT_GT(limits.peakVideoBits, 5e6) << c.tv << ": the noise should be hard to code";
        EXPECT_LE(limits.peakVideoBits, 9.8e6) << c.tv;
        EXPECT_LE(limits.peakMuxBits, 10.08e6 + 2 * 2048 * 8) << c.tv << ": the packs at the window's edges";
        EXPECT_GT(limits.videoPacks, 0) << c.tv;
        EXPECT_EQ(limits.lateVideoPacks, 0) << c.tv << " of " << limits.videoPacks << " video packs came after their decoding time";
        EXPECT_GT(limits.longestGop, 1) << c.tv;
        EXPECT_LE(limits.longestGop, c.longestGop) << c.tv;
        EXPECT_EQ(limits.movieStarts, 2) << c.tv;
        EXPECT_EQ(limits.closedMovieStarts, 2) << c.tv;
    }
}
