/*
 * Tests how a movie record is filled from the encoder's probe output, first by feeding text
 * straight to SplitBlock and then by probing real or scripted files through the fixture. Output
 * arrives in blocks that may cut a line anywhere. SplitBlock parses a line only once its line feed
 * arrives, keeps certain banner lines and turns each known '[sorvane info]key=value' line into a
 * 'key value' entry in infoLines. It stops at the end marker by clearing readingProbe.
 * FixAspectRatio, Reset and the problem text are then checked on the parsed record, and the
 * timeout and missing-tool cases on scripted tool folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "authoring/ProbeProblem.h"
#include "authoring/SVDVDAuthorMovie.h"
#include "platform/TextCodec.h"
#include "tests/support/Clips.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

// Blocks are fed only while readingProbe stays set, so text in a later block after the end marker
// is never seen.
SVDVDAuthorMovie Parsed(const std::vector<std::string>& blocks) {
    SVDVDAuthorMovie movie;
    movie.readingProbe = true;
    for (const auto& block : blocks) {
        if (!movie.readingProbe) break;
        movie.SplitBlock(block.data(), block.size());
    }
    return movie;
}

std::vector<std::wstring> W(const std::vector<std::string>& lines) {
    std::vector<std::wstring> out;
    for (const auto& line : lines) out.push_back(platform::Widen(line));
    return out;
}

TEST(MovieProbeParser, ReadsTheInfoBlock) {
    // The kept banner lines are the Input line, the Duration line indented by two blanks and the
    // Stream line indented by four. 'Duration: banner' at the margin and 'Stream' after two blanks
    // are dropped. CR LF endings are stripped, and the videoWidth=1 after the end marker neither
    // overwrites 720 nor is listed.
    const SVDVDAuthorMovie m =
        Parsed({"Input #0, avi, from 'a.avi':\r\n  Duration: 00:01:30.00\r\nDuration: banner\r\n    Stream #0:0: Video\r\n"
                "  Stream two blanks\r\n[sorvane info]videoWidth=720\r\n[sorvane info]videoHeight=576\r\n"
                "[sorvane info]videoAspectRatio=1.777778\r\n[sorvane info]videoDuration=5400.5\r\n"
                "[sorvane info]videoFrameRateNum=25\r\n[sorvane info]videoFrameRateDen=1\r\n[sorvane end info]\r\n"
                "[sorvane info]videoWidth=1\r\nInput after the end\r\n"});
    EXPECT_EQ(m.width, 720);
    EXPECT_EQ(m.height, 576);
    EXPECT_FLOAT_EQ(m.aspectRatio, 1.777778f);
    EXPECT_DOUBLE_EQ(m.duration, 5400.5);
    EXPECT_EQ(m.frameRateNum, 25);
    EXPECT_EQ(m.frameRateDen, 1);
    EXPECT_FALSE(m.readingProbe);
    EXPECT_EQ(m.infoLines,
              W({"Input #0, avi, from 'a.avi':", "  Duration: 00:01:30.00", "    Stream #0:0: Video", "videoWidth 720", "videoHeight 576",
                 "videoAspectRatio 1.777778", "videoDuration 5400.5", "videoFrameRateNum 25", "videoFrameRateDen 1"}));
}

TEST(MovieProbeParser, KeysValuesAndMarkers) {
    // Values are read as their longest leading number but listed verbatim after the key and one
    // blank. Keys must match in case, and unknown keys and markers without '=' are ignored
    // entirely. Only the first '=' splits, so '3=4' gives 3. A later line overwrites the value,
    // yet both lines stay listed.
    const struct {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"junk after number", "[sorvane info]videoWidth=720abc\n", 720, {"videoWidth 720abc"}},
        {"no number", "[sorvane info]videoWidth=abc\n", 0, {"videoWidth abc"}},
        {"key case differs", "[sorvane info]videowidth=720\n", 0, {}},
        {"unknown key", "[sorvane info]colour=blue\n", 0, {}},
        {"marker without equals", "[sorvane info]videoWidth 720\n", 0, {}},
        {"later line overwrites", "[sorvane info]videoWidth=1\n[sorvane info]videoWidth= 2\n", 2, {"videoWidth 1", "videoWidth  2"}},
        {"value with equals", "[sorvane info]videoWidth=3=4\n", 3, {"videoWidth 3=4"}},
        {"bare LF like CR LF", "Input x\n[sorvane info]videoWidth=8\n", 8, {"Input x", "videoWidth 8"}},
        {"end marker with text after it", "[sorvane end info] trailing\n[sorvane info]videoWidth=9\n", 0, {}},
        {"last line without LF is not parsed", "[sorvane info]videoWidth=5", 0, {}},
    };
    // An end marker with trailing text still ends the reading, and a final line with no line feed
    // is not parsed; both leave width at 0.
    for (const auto& c : cases) {
        const SVDVDAuthorMovie m = Parsed({c.text});
        EXPECT_EQ(m.width, c.width) << c.name;
        EXPECT_EQ(m.infoLines, W(c.lines)) << c.name;
    }
}

// Decimal values take the longest leading number and stay within a float.
TEST(MovieProbeParser, DecimalValues) {
    // Each value goes into both a double duration and a float aspect, and both must match. '12.5e'
    // stops before the dangling exponent, 1e40 becomes the largest float rather than infinity, a
    // leading blank is skipped, and 'nan' counts as no number, giving 0.
    const struct {
        std::string value;
        double duration;
    } cases[] = {{"5400.5", 5400.5}, {"12.5e", 12.5}, {"2.5E-1", 0.25}, {"1e40", std::numeric_limits<float>::max()},
                 {"abc", 0},         {" 7", 7},       {"nan", 0}};
    for (const auto& c : cases) {
        const SVDVDAuthorMovie m =
            Parsed({"[sorvane info]videoDuration=" + c.value + "\n[sorvane info]videoAspectRatio=" + c.value + "\n"});
        EXPECT_EQ(m.duration, c.duration) << c.value;
        EXPECT_EQ(m.aspectRatio, static_cast<float>(c.duration)) << c.value;
    }
}

TEST(MovieProbeParser, LinesSplitAcrossBlocksParseOnceWhole) {
    const std::string text = "Input #0\r\n[sorvane info]videoWidth=704\r\n[sorvane info]videoHeight=480\r\n[sorvane end info]\r\n";
    const SVDVDAuthorMovie whole = Parsed({text});
    // Cutting the text at every position, and then into single bytes, checks that a split line is
    // joined and parsed once, never as two fragments.
    for (size_t cut = 1; cut < text.size(); ++cut) {
        const SVDVDAuthorMovie split = Parsed({text.substr(0, cut), text.substr(cut)});
        EXPECT_EQ(split.infoLines, whole.infoLines) << "cut at " << cut;
        EXPECT_EQ(split.width, 704) << "cut at " << cut;
        EXPECT_EQ(split.height, 480) << "cut at " << cut;
    }
    std::vector<std::string> bytes;
    for (char c : text) bytes.emplace_back(1, c);
    EXPECT_EQ(Parsed(bytes).infoLines, whole.infoLines);
}

TEST(MovieProbeParser, AspectFix) {
    // An aspect of 0 or 1 with both sides known becomes width/height, 720/576 = 1.25, and a real
    // aspect is kept. With no size, 1 stays 1, and 0 with a zero height stays 0 rather than
    // dividing by zero.
    const struct {
        std::string aspect;
        int width, height;
        float expected;
    } cases[] = {{"0", 720, 576, 1.25f}, {"1", 720, 576, 1.25f}, {"1.777778", 720, 576, 1.777778f}, {"1", 0, 0, 1.0f}, {"0", 720, 0, 0.0f}};
    for (const auto& c : cases) {
        SVDVDAuthorMovie m =
            Parsed({"[sorvane info]videoAspectRatio=" + c.aspect + "\n[sorvane info]videoWidth=" + std::to_string(c.width) +
                    "\n[sorvane info]videoHeight=" + std::to_string(c.height) + "\n"});
        m.FixAspectRatio();
        EXPECT_FLOAT_EQ(m.aspectRatio, c.expected) << c.aspect << " " << c.width << "x" << c.height;
    }
}

TEST(MovieProbeParser, DurationKeepsAboutSevenDigits) {
    // The duration passes through single precision: 3600.123456 has more digits than a float
    // holds, so only about three decimals survive at this size.
    EXPECT_NEAR(Parsed({"[sorvane info]videoDuration=3600.123456\n"}).duration, 3600.123, 0.001);
    EXPECT_EQ(Parsed({"[sorvane info]videoDuration=abc\n"}).duration, 0.0);
    EXPECT_EQ(Parsed({"[sorvane info]videoDuration=1e2\n"}).duration, 100.0);
}

TEST(MovieProbeParser, ResetKeepsNameRatesAndLines) {
    // Reset clears the measurements and sets the aspect back to 1, but keeps the file name, the
    // frame rate numerator and the listed lines.
    SVDVDAuthorMovie m = Parsed({"[sorvane info]videoWidth=720\n[sorvane info]videoFrameRateNum=25\n"});
    m.fileName = L"/x.avi";
    m.duration = 3;
    m.aspectRatio = 2;
    m.Reset();
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.duration, 0);
    EXPECT_EQ(m.aspectRatio, 1.0f);
    EXPECT_EQ(m.frameRateNum, 25);
    EXPECT_EQ(m.fileName, L"/x.avi");
    EXPECT_EQ(m.infoLines.size(), 2u);
}

// The probe of real files through the encoder tool.
class MovieProbe : public testing::Test {
protected:
    // Returns the record a fresh Probe fills for the path, given in the wide form the record
    // stores.
    SVDVDAuthorMovie Probe(const std::string& path) {
        SVDVDAuthorMovie movie;
        movie.Probe(platform::Widen(path));
        return movie;
    }
    TempFolder temp;
};

TEST_F(MovieProbe, RealClips) {
    // The shown aspect is width × pixel aspect / height: 720 × 16/15 / 576 = 768/576 = 4:3, 720 ×
    // 8/9 / 480 = 640/480 = 4:3, and 720 × 64/45 / 576 = 1024/576 = 16:9. The NTSC rate must stay
    // the fraction 30000/1001.
    const struct {
        const char* name;
        ClipSpec spec;
        int width, height;
        float aspect;
        int rateNum, rateDen;
    } cases[] = {
        {"PAL 4:3", {720, 576, "25", 2, "16/15"}, 720, 576, 4.0f / 3, 25, 1},
        {"NTSC 29.97", {720, 480, "30000/1001", 1.5, "8/9"}, 720, 480, 4.0f / 3, 30000, 1001},
        {"anamorphic 16:9", {720, 576, "25", 1, "64/45"}, 720, 576, 16.0f / 9, 25, 1},
        {"HD square pixels", {1280, 720, "25", 1}, 1280, 720, 16.0f / 9, 25, 1},
    };
    for (const auto& c : cases) {
        const std::string path = temp / (std::string(c.name) + ".mp4");
        ASSERT_TRUE(MakeClip(path, c.spec)) << c.name;
        const SVDVDAuthorMovie m = Probe(path);
        EXPECT_EQ(m.fileName, platform::Widen(path));
        EXPECT_EQ(m.width, c.width) << c.name;
        EXPECT_EQ(m.height, c.height) << c.name;
        EXPECT_NEAR(m.aspectRatio, c.aspect, 0.001) << c.name;
        EXPECT_NEAR(m.duration, c.spec.seconds, 0.1) << c.name;
        EXPECT_EQ(m.frameRateNum, c.rateNum) << c.name;
        EXPECT_EQ(m.frameRateDen, c.rateDen) << c.name;
        ASSERT_FALSE(m.infoLines.empty());
        // Banner lines keep the tool's order, the Input line first, with at least one four-blank
        // Stream line after it.
        EXPECT_EQ(m.infoLines[0].rfind(L"Input", 0), 0u) << c.name;
        EXPECT_NE(
            std::find_if(m.infoLines.begin(), m.infoLines.end(), [](const std::wstring& l) { return l.rfind(L"    Stream", 0) == 0; }),
            m.infoLines.end())
            << c.name;
    }
}

TEST_F(MovieProbe, FilesWithoutVideoProbeAsInvalid) {
    const std::string audio = temp / "sound.wav";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -f lavfi -i sine=duration=1 '" + audio + "'").c_str()), 0);
    WriteFileBytes(temp / "corrupt.avi", std::string(5000, '\x42'));
    // The name mixes non-ASCII bytes, blanks and double quotes, so the path must reach the encoder
    // byte for byte.
    const std::string odd = temp / "Vid\xC3\xA9o \"quoted\".mp4";
    ASSERT_TRUE(MakeClip(odd, {}));
    // An audio-only file, a file of repeated filler bytes and a missing path all leave the reset
    // values, duration 0 and aspect 1.
    for (const std::string& path : {audio, temp / "corrupt.avi", temp / "missing.avi"}) {
        const SVDVDAuthorMovie m = Probe(path);
        EXPECT_EQ(m.duration, 0.0) << path;
        EXPECT_EQ(m.aspectRatio, 1.0f) << path;
    }
    EXPECT_GT(Probe(odd).duration, 1.5) << "a name with non-ASCII letters and quotes";
    // The encoder's own word on what the file holds is what the front ends say.
    const SVDVDAuthorMovie sound = Probe(audio);
    EXPECT_EQ(sound.problem, L"holds sound but no video");
    EXPECT_EQ(ProbeProblemText(sound), L"holds sound but no video");
    // For a missing path the absence is reported ahead of whatever the encoder said, and a good
    // file gives empty text.
    EXPECT_EQ(ProbeProblemText(Probe(temp / "missing.avi")), L"does not exist") << "checked before the encoder's word";
    EXPECT_EQ(ProbeProblemText(Probe(odd)), L"");
}

// The facts beyond the first block: sound channels and the file's problem are kept, the
// turn, the scan and the range are listed; none of them changes the picture's fields.
TEST(MovieProbeParser, SoundProblemAndShownFacts) {
    // Sound channels and the problem go into fields, while rotation, scan and dynamic range are
    // only listed. The problem line is stored but not listed, and a 90-degree rotation leaves
    // width and height as reported.
    const SVDVDAuthorMovie m =
        Parsed({"[sorvane info]videoWidth=720\n[sorvane info]videoHeight=1280\n[sorvane info]videoRotation=90\n"
                "[sorvane info]videoScan=interlaced, top field first\n[sorvane info]videoDynamicRange=HDR (HLG)\n"
                "[sorvane info]audioChannels=6\n[sorvane info]problem=is empty\n[sorvane end info]\n"});
    EXPECT_EQ(m.width, 720);
    EXPECT_EQ(m.height, 1280);
    EXPECT_EQ(m.audioChannels, 6);
    EXPECT_EQ(m.problem, L"is empty");
    EXPECT_EQ(m.infoLines, W({"videoWidth 720", "videoHeight 1280", "videoRotation 90", "videoScan interlaced, top field first",
                              "videoDynamicRange HDR (HLG)", "audioChannels 6"}));
}

// A blank in the tools folder must not split the encoder's path.
TEST_F(MovieProbe, ToolsFolderWithABlank) {
    const std::string tools = temp / "my tools";
    std::filesystem::create_directories(tools);
    // The real encoder is reached through a symlink in a folder whose name has a blank; a duration
    // above 1.5 s shows the probe really ran.
    std::filesystem::create_symlink(BinFolder() + "/ffmpeg", tools + "/ffmpeg");
    const std::string clip = temp / "clip.mp4";
    ASSERT_TRUE(MakeClip(clip, {}));
    SVDVDAuthorMovie m;
    m.toolFolder = platform::Widen(tools);
    m.Probe(platform::Widen(clip));
    EXPECT_GT(m.duration, 1.5);
}

// A slow encoder (a file on a slow share) is read to its end; only a hung one meets the
// probe's guard, and then the probe says so.
TEST_F(MovieProbe, SlowEncodersAreReadToTheEndHungOnesAreCut) {
    const std::string block =
        "printf '[sorvane info]videoWidth=320\\n[sorvane info]videoHeight=240\\n"
        "[sorvane info]videoDuration=2.5\\n[sorvane end info]\\n'";
    auto tools = [&](const std::string& name, const std::string& script) {
        const std::string folder = temp / name;
        std::filesystem::create_directories(folder);
        WriteFileBytes(folder + "/ffmpeg", "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(folder + "/ffmpeg", std::filesystem::perms::owner_all);
        return platform::Widen(folder);
    };
    SVDVDAuthorMovie slow;
    // Sleeping 11 s before printing shows that the default wait is longer than that, and a
    // duration of 2.5 shows the late output was still parsed.
    slow.toolFolder = tools("slow", "sleep 11; " + block);
    slow.Probe(L"/v/far away.mp4");
    EXPECT_EQ(slow.duration, 2.5) << "more than the ten seconds of old";
    EXPECT_EQ(ProbeProblemOf(slow), ProbeProblem::none);

    SVDVDAuthorMovie hung;
    // exec makes sleep the script's own process, so stopping that process ends the sleep. The 500
    // ms probeTimeout must cut it well within 5 s, mark the outcome timedOut and leave the reset
    // duration.
    hung.toolFolder = tools("hung", "exec sleep 600");
    hung.probeTimeout = std::chrono::milliseconds(500);
    const auto start = std::chrono::steady_clock::now();
    hung.Probe(L"/v/x.mp4");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(hung.probeOutcome, ProbeOutcome::timedOut);
    EXPECT_EQ(hung.duration, 0.0);
}

TEST_F(MovieProbe, MissingEncoderLeavesTheResetValues) {
    SVDVDAuthorMovie m;
    // The empty temporary folder holds no encoder, so the probe cannot start and neither the
    // values nor the lines change.
    m.toolFolder = temp.wpath();
    m.Probe(L"/whatever.avi");
    EXPECT_EQ(m.duration, 0.0);
    EXPECT_TRUE(m.infoLines.empty());
}

// An encoder that could not load for want of memory says nothing of the file.
TEST(MovieProbeParser, AnEncoderWithoutMemory) {
    // A loader's failure to map a shared library segment is read as a lack of memory. It gives a
    // problem text that points at limits such as ulimit -v, and no duration.
    const SVDVDAuthorMovie m =
        Parsed({"/opt/ffmpeg: error while loading shared libraries: libavcodec.so.59: failed to map segment from shared "
                "object\n"});
    EXPECT_EQ(m.duration, 0.0);
    EXPECT_EQ(m.problem,
              L"could not be probed: there was not enough memory for the encoder (is a memory limit such as ulimit -v set too low?)");
}

}  // namespace
