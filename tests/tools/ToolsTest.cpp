/*
 * Tests the conversion, authoring and image tools, through both their parsers and real runs. The
 * EncoderContract and AuthoringContract tests call the tools namespace directly. ParseConversion
 * accepts only the exact line the program sends, while RealConversionCommand, PictureFilter and
 * InfoBlock turn that line and a source's traits into the real ffmpeg call and the info lines the
 * program reads. The ToolRuns fixture runs the ffmpeg, dvdauthor and mkisofs tools from BinFolder
 * on clips made in a temporary folder. It checks the results with ffprobe, cropdetect and lsdvd,
 * including encoder output handed to dvdauthor through a FIFO.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "platform/ChildProcess.h"
#include "platform/CommandLine.h"
#include "platform/TextCodec.h"
#include "process/SVCommandLineProcess.h"
#include "process/SVFFMPEGProcess.h"
#include "tests/support/Clips.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tools/AuthoringContract.h"
#include "tools/DiscConversion.h"
#include "tools/EncoderContract.h"
#include "tools/MediaProbe.h"

namespace {

// Quotes the path of a tool in BinFolder so it stays one argument whatever the folder's name.
std::wstring Tool(const std::string& name) { return platform::QuoteArgument(platform::Widen(BinFolder() + "/" + name)); }
std::wstring Q(const std::string& text) { return platform::QuoteArgument(platform::Widen(text)); }

// Runs a command line to its end and returns the output lines; exit, when given, receives how the
// child ended.
std::vector<std::string> RunLines(const std::wstring& commandLine, platform::ChildExit* exit = nullptr) {
    SVCommandLineProcess runner;
    runner.commandLine = commandLine;
    auto lines = runner.Run();
    if (exit) *exit = runner.lastExit;
    return lines;
}

// The splitting a child of the program would see, so the contract parser gets the argv it would.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    for (const auto& w : platform::SplitCommandLine(platform::Widen(line))) out.push_back(platform::Narrow(w));
    return out;
}

TEST(EncoderContract, AcceptsExactlyTheConversionLine) {
    std::string error;
    // The quoted input with a space stays one argument, and doubled spaces between arguments are
    // tolerated.
    const auto c = tools::ParseConversion(
        Split("-i \"/v/a b.avi\" -target pal-dvd  -b 8500k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 -padbottom 72 "
              "-aspect 4:3  /p/x"),
        error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->input, "/v/a b.avi");
    EXPECT_TRUE(c->pal);
    EXPECT_EQ(c->videoKilo, 8500);
    EXPECT_EQ(c->height, 432);
    EXPECT_EQ(c->padTop, 72);
    EXPECT_EQ(c->output, "/p/x");
    // The filter scales to the 720x432 picture and pads to 720x576 with it 72 rows down, since 432
    // + 72 + 72 = 576; fps=25 comes from the PAL target.
    const auto real = tools::RealConversionCommand(*c, "/usr/bin/ffmpeg", tools::SourceTraits{}, 2);
    EXPECT_NE(std::find(real.begin(), real.end(),
                        "fps=25,scale=720:432:flags=bicubic:in_color_matrix=bt601:out_color_matrix=bt601,pad=720:576:0:72:black"),
              real.end());
    // The k in "-b 8500k" counts 1024, so the real bitrate is 8500 * 1024 = 8704000.
    EXPECT_NE(std::find(real.begin(), real.end(), std::to_string(8500 * 1024)), real.end());
    EXPECT_EQ(std::find(real.begin(), real.end(), "-map"), real.end()) << "a source with sound keeps ffmpeg's own choice";
    // Without sound: silence from a second input, mapped beside the picture, as long as it.
    tools::SourceTraits mute;
    mute.hasAudio = false;
    const auto silent = tools::RealConversionCommand(*c, "/usr/bin/ffmpeg", mute, 2);
    const std::vector<std::string> expected = {"/usr/bin/ffmpeg",
                                               "-hide_banner",
                                               "-nostdin",
                                               "-y",
                                               "-i",
                                               "/v/a b.avi",
                                               "-f",
                                               "lavfi",
                                               "-i",
                                               "anullsrc=channel_layout=stereo:sample_rate=48000",
                                               "-map",
                                               "0:V:0",
                                               "-map",
                                               "1:a:0",
                                               "-shortest",
                                               "-target",
                                               "pal-dvd"};
    // Only the leading arguments are compared, up to and including the target.
    EXPECT_EQ(std::vector<std::string>(silent.begin(), silent.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);

    // Each rejected line changes one thing from an accepted one: no output, a secam target, a zero
    // or negative bitrate, lanczos scaling, a side band, ntsc-dvd with bands that total 576 rows,
    // or a 2:1 aspect.
    const char* rejected[] = {
        "-i a -target pal-dvd -b 8500k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 -padbottom 72 -aspect 4:3",
        "-i a -target secam-dvd -b 8500k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 -padbottom 72 -aspect 4:3 o",
        "-i a -target pal-dvd -b 0k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 -padbottom 72 -aspect 4:3 o",
        "-i a -target pal-dvd -b -5k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 -padbottom 72 -aspect 4:3 o",
        "-i a -target pal-dvd -b 8500k -ab 320k -sws_flags lanczos -s 720x432 -padtop 72 -padbottom 72 -aspect 4:3 o",
        "-i a -target pal-dvd -b 8500k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 -padright 72 -aspect 4:3 o",
        "-i a -target ntsc-dvd -b 8500k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 -padbottom 72 -aspect 4:3 o",
        "-i a -target pal-dvd -b 8500k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 -padbottom 72 -aspect 2:1 o",
    };
    for (const char* line : rejected) EXPECT_FALSE(tools::ParseConversion(Split(line), error)) << line;
}

TEST(EncoderContract, ProgressTimesBecomeSeconds) {
    // Hours, minutes and seconds become seconds with two decimals: 00:01:04.50 is 60 + 4.5 =
    // 64.50. A negative time becomes 0.00, and N/A or a line without time= stays as it was.
    const std::pair<std::string, std::string> cases[] = {
        {"frame= 50 time=00:01:04.50 bitrate=1.0", "frame= 50 time=64.50 bitrate=1.0"},
        {"time=01:00:00.00", "time=3600.00"},
        {"time=-577014:32:22.77 x", "time=0.00 x"},
        {"time=N/A bitrate=N/A", "time=N/A bitrate=N/A"},
        {"no progress here", "no progress here"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(tools::WithTimeInSeconds(in), out);
}

TEST(EncoderContract, InfoBlockUsesTheDisplayAspect) {
    // With both a sample and a display aspect, the display one wins: 16:9 gives 1.777778. Here the
    // block has seven lines, ending with the channel count, 0 when none is passed.
    const auto block = tools::InfoBlock({{"width", "720"},
                                         {"height", "576"},
                                         {"sample_aspect_ratio", "64:45"},
                                         {"display_aspect_ratio", "16:9"},
                                         {"r_frame_rate", "25/1"},
                                         {"duration", "3.5"}});
    EXPECT_EQ(block, (std::vector<std::string>{"[sorvane info]videoWidth=720", "[sorvane info]videoHeight=576",
                                               "[sorvane info]videoAspectRatio=1.777778", "[sorvane info]videoDuration=3.500000",
                                               "[sorvane info]videoFrameRateNum=25", "[sorvane info]videoFrameRateDen=1",
                                               "[sorvane info]audioChannels=0"}));
    // Without a display aspect it comes from the pixels: 720 * 16 / (576 * 15) = 11520 / 8640 =
    // 1.333333.
    const auto fromPixels = tools::InfoBlock({{"width", "720"}, {"height", "576"}, {"sample_aspect_ratio", "16:15"}});
    ASSERT_EQ(fromPixels.size(), 7u);
    EXPECT_EQ(fromPixels[2], "[sorvane info]videoAspectRatio=1.333333");
    // With no aspect at all the frame's own 640 / 480 is used, and a duration of N/A prints as 0.
    const auto noAspect = tools::InfoBlock({{"width", "640"}, {"height", "480"}, {"duration", "N/A"}});
    ASSERT_EQ(noAspect.size(), 7u);
    EXPECT_EQ(noAspect[2], "[sorvane info]videoAspectRatio=1.333333");
    EXPECT_EQ(noAspect[3], "[sorvane info]videoDuration=0.000000");
    // Without width and height there is no block at all.
    EXPECT_TRUE(tools::InfoBlock({{"duration", "4.0"}}).empty()) << "no video stream";

    // Broken metadata stays printable and in range.
    const auto wild = tools::InfoBlock(
        {{"width", "320"}, {"height", "240"}, {"display_aspect_ratio", "1e30:1"}, {"r_frame_rate", "1e30/1"}, {"duration", "1e30"}});
    ASSERT_EQ(wild.size(), 7u);
    EXPECT_EQ(wild[2], "[sorvane info]videoAspectRatio=100.000000");
    EXPECT_EQ(wild[3], "[sorvane info]videoDuration=1000000.000000");
    EXPECT_EQ(wild[4], "[sorvane info]videoFrameRateNum=1000000000");
}

// The rate a viewer sees: the nominal rate unless it is no frame rate at all.
TEST(EncoderContract, RealFrameRates) {
    // When the average is far from the nominal rate the average is used: 2500 / 99 = 25.25 is put
    // on 25/1, and 12000000 / 437963 = 27.3995 becomes 274/10. A close average, such as 2997/100
    // beside 30000/1001, leaves the nominal rate. An empty side defers to the other, and two empty
    // ones give 0/0.
    const struct {
        const char *nominal, *average;
        long num, den;
    } cases[] = {
        {"25/1", "25/1", 25, 1},
        {"30000/1001", "2997/100", 30000, 1001},  // a few dropped frames: the nominal rate stands
        {"90000/1", "2500/99", 25, 1},            // a phone's time base: the average, put on 25
        {"120/1", "12000000/437963", 274, 10},    // a 30/24 mix: the average, 27.4
        {"50/1", "25/1", 25, 1},                  // fields counted as frames
        {"", "30/1", 30, 1},
        {"24000/1001", "", 24000, 1001},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        const tools::FrameRate rate = tools::RealFrameRate(c.nominal, c.average);
        EXPECT_EQ(rate.num, c.num) << c.nominal << " " << c.average;
        EXPECT_EQ(rate.den, c.den) << c.nominal << " " << c.average;
    }
}

// A portrait clip stored turned is reported as a player shows it; interlacing and HDR are said.
TEST(EncoderContract, InfoBlockReportsWhatAViewerSees) {
    // A quarter turn swaps the dimensions and inverts the aspect: 720 / 1280 = 0.5625. The second
    // argument is the channel count printed last.
    const auto turned = tools::InfoBlock(
        {{"width", "1280"}, {"height", "720"}, {"display_aspect_ratio", "16:9"}, {"r_frame_rate", "30/1"}, {"rotation", "90"}}, 2);
    ASSERT_GE(turned.size(), 7u);
    EXPECT_EQ(turned[0], "[sorvane info]videoWidth=720");
    EXPECT_EQ(turned[1], "[sorvane info]videoHeight=1280");
    EXPECT_EQ(turned[2], "[sorvane info]videoAspectRatio=0.562500");
    const auto upsideDown = tools::InfoBlock({{"width", "1280"}, {"height", "720"}, {"rotation", "180"}});
    EXPECT_EQ(upsideDown[0], "[sorvane info]videoWidth=1280") << "a half turn keeps the shape";
    // Field order bb and a smpte2084 transfer add scan and dynamic-range lines; the count 6 still
    // closes the block.
    const auto dv = tools::InfoBlock({{"width", "720"}, {"height", "576"}, {"field_order", "bb"}, {"color_transfer", "smpte2084"}}, 6);
    EXPECT_NE(std::find(dv.begin(), dv.end(), "[sorvane info]videoScan=interlaced, bottom field first"), dv.end());
    EXPECT_NE(std::find(dv.begin(), dv.end(), "[sorvane info]videoDynamicRange=HDR (PQ)"), dv.end());
    EXPECT_EQ(dv.back(), "[sorvane info]audioChannels=6");
}

// What the real ffmpeg is asked for each kind of source.
TEST(EncoderContract, PictureFilterPerSource) {
    std::string error;
    const auto pal = tools::ParseConversion(
        Split("-i a -target pal-dvd  -b 8500k -ab 320k -sws_flags bicubic -s 720x576 -padtop 0 -padbottom 0 -aspect 4:3  o"), error);
    const auto ntsc = tools::ParseConversion(
        Split("-i a -target ntsc-dvd  -b 8500k -ab 320k -sws_flags bilinear -s 720x480 -padtop 0 -padbottom 0 -aspect 4:3  o"), error);
    const auto half = tools::ParseConversion(
        Split("-i a -target pal-dvd  -b 2000k -ab 320k -sws_flags bicubic -s 352x432 -padtop 72 -padbottom 72 -aspect 4:3  o"), error);
    ASSERT_TRUE(pal && ntsc && half) << error;
    // Builds traits from scan, frame rate, dynamic range and colour matrix, with everything else
    // at its default.
    auto source = [](tools::Scan scan, double rate, tools::DynamicRange range, const std::string& matrix) {
        tools::SourceTraits traits;
        traits.scan = scan;
        traits.frameRate = rate;
        traits.range = range;
        traits.matrix = matrix;
        return traits;
    };
    using tools::DynamicRange;
    using tools::Scan;
    // fps follows the target, 25 or 30000/1001, and bt709 sources are converted to bt601.
    // Interlaced 25 fps kept on PAL scales with interl=1 and is marked bff; onto NTSC, where the
    // rate changes, bwdif deinterlaces it first. HLG is tone-mapped before anything else.
    const struct {
        const char* name;
        tools::Conversion conversion;
        tools::SourceTraits source;
        std::string filter;
    } cases[] = {
        {"SD phone clip", *pal, source(Scan::progressive, 30, DynamicRange::sdr, "bt601"),
         "fps=25,scale=720:576:flags=bicubic:in_color_matrix=bt601:out_color_matrix=bt601,pad=720:576:0:0:black"},
        {"HD clip: BT.709 to BT.601", *ntsc, source(Scan::progressive, 60, DynamicRange::sdr, "bt709"),
         "fps=30000/1001,scale=720:480:flags=bilinear:in_color_matrix=bt709:out_color_matrix=bt601,pad=720:480:0:0:black"},
        {"DV tape onto PAL: fields kept", *pal, source(Scan::bottomFieldFirst, 25, DynamicRange::sdr, "bt601"),
         "fps=25,scale=720:576:flags=bicubic:interl=1:in_color_matrix=bt601:out_color_matrix=bt601,pad=720:576:0:0:black,setfield=bff"},
        {"1080i50 onto NTSC: woven out", *ntsc, source(Scan::topFieldFirst, 25, DynamicRange::sdr, "bt709"),
         "bwdif=mode=send_field:parity=auto:deint=all,fps=30000/1001,scale=720:480:flags=bilinear:in_color_matrix=bt709:"
         "out_color_matrix=bt601,pad=720:480:0:0:black"},
        {"HLG phone clip", *pal, source(Scan::progressive, 30, DynamicRange::hlg, "bt2020"),
         "zscale=tin=arib-std-b67:t=linear:npl=203,format=gbrpf32le,zscale=p=bt470bg,tonemap=mobius:param=0.95:desat=0:peak=4.93,"
         "zscale=t=bt709:m=bt470bg:r=tv,format=yuv420p,fps=25,scale=720:576:flags=bicubic:in_color_matrix=bt601:"
         "out_color_matrix=bt601,pad=720:576:0:0:black"},
        {"half-width frame", *half, source(Scan::progressive, 25, DynamicRange::sdr, "bt601"),
         "fps=25,scale=352:432:flags=bicubic:in_color_matrix=bt601:out_color_matrix=bt601,pad=352:576:0:72:black"},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::PictureFilter(c.conversion, c.source), c.filter) << c.name;
    // TitleChannels reads the count from text and gives 2 for a null pointer.
    EXPECT_EQ(tools::TitleChannels("6"), 6);
    EXPECT_EQ(tools::TitleChannels("2"), 2);
    EXPECT_EQ(tools::TitleChannels(nullptr), 2);
    // For the half-width frame the real command asks for the padded 352x576 size and, with 6
    // channels, passes -ac.
    const auto command = tools::RealConversionCommand(*half, "ffmpeg", tools::SourceTraits{}, 6);
    const std::vector<std::string> size = {"-s", "352x576"};
    EXPECT_NE(std::search(command.begin(), command.end(), size.begin(), size.end()), command.end());
    EXPECT_NE(std::find(command.begin(), command.end(), "-ac"), command.end());
    EXPECT_FALSE(tools::ParseConversion(
        Split("-i a -target pal-dvd  -b 2000k -ab 320k -sws_flags bicubic -s 352x576 -padtop 0 -padbottom 0 -aspect 16:9  o"), error))
        << "the half-width frame is 4:3 only";
}

// A path that begins with a dash or a prefix such as "concat:" gets "./" in front, so ffmpeg takes
// it as a plain file and not as an option or protocol; an absolute path stays as it is.
TEST(EncoderContract, SafePaths) {
    EXPECT_EQ(tools::SafeInputPath("/v/-a.mp4"), "/v/-a.mp4");
    EXPECT_EQ(tools::SafeInputPath("-leading-dash.mp4"), "./-leading-dash.mp4");
    EXPECT_EQ(tools::SafeInputPath("concat:a.mp4"), "./concat:a.mp4");
}

TEST(AuthoringContract, DescriptionAndIfo) {
    bool removed = false;
    // An empty vmgm element is dropped and removed is set; one with content stays and removed is
    // cleared.
    EXPECT_EQ(tools::WithoutEmptyVmgm("<dvdauthor><vmgm></vmgm><titleset/></dvdauthor>", removed), "<dvdauthor><titleset/></dvdauthor>");
    EXPECT_TRUE(removed);
    EXPECT_EQ(tools::WithoutEmptyVmgm("<dvdauthor><vmgm><menus/></vmgm></dvdauthor>", removed),
              "<dvdauthor><vmgm><menus/></vmgm></dvdauthor>");
    EXPECT_FALSE(removed);
    // Twelve marker bytes and then 0x200 zero bytes; the byte at offset 0x200, among the zeros,
    // decides the standard, and a string too short to hold it gives an empty result.
    std::string ifo = "DVDVIDEO-VTS" + std::string(0x200, '\0');
    ifo[0x200] = 0x53;
    EXPECT_EQ(tools::VideoStandardOfVtsIfo(ifo), "PAL");
    ifo[0x200] = 0x43;
    EXPECT_EQ(tools::VideoStandardOfVtsIfo(ifo), "NTSC");
    EXPECT_EQ(tools::VideoStandardOfVtsIfo("short"), "");
}

// Conversion runs, with the real tools underneath.
class ToolRuns : public testing::Test {
protected:
    // Builds the accepted conversion line at 4000k video around the given clip, target, frame
    // size, bands and aspect. It runs the line and returns the last output line that mentions
    // time=, or an empty string when none does.
    std::string Encode(const std::string& clip, const std::string& target, const std::string& size, const std::string& bands,
                       const std::string& aspect, const std::string& out, platform::ChildExit* exit = nullptr) {
        const auto lines = RunLines(Tool("ffmpeg") + L" -i " + Q(clip) + L" -target " + platform::Widen(target) +
                                        L"  -b 4000k -ab 320k -sws_flags bicubic -s " + platform::Widen(size) + L" " +
                                        platform::Widen(bands) + L" -aspect " + platform::Widen(aspect) + L"  " + Q(out),
                                    exit);
        std::string progress;
        for (const auto& line : lines) {
            if (line.find("time=") != std::string::npos) progress = line;
        }
        return progress;
    }
    // The black bands cropdetect measures: "crop=W:H:X:Y".
    std::string Crop(const std::string& file) {
        // Keeps the last crop the filter reports over the whole file.
        const std::string out = ShellOutput("ffmpeg -nostdin -i '" + file + "' -vf cropdetect=24:2:0 -f null -");
        static const std::regex crop("crop=(\\d+:\\d+:\\d+:\\d+)");
        std::string last;
        for (std::sregex_iterator it(out.begin(), out.end(), crop), end; it != end; ++it) {
            last = (*it)[1];
        }
        return last;
    }
    // Width, height and display aspect of the first video stream, as comma-separated text.
    std::string Probe(const std::string& file) {
        return ShellOutput("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,display_aspect_ratio -of csv=p=0 '" +
                           file + "'");
    }
    TempFolder temp;
};

TEST_F(ToolRuns, EncoderPutsThePictureBetweenTheRequestedBands) {
    const std::string hd = temp / "hd.mp4", square = temp / "sq.mp4";
    ASSERT_TRUE(MakeClip(hd, {1280, 720, "25", 1}));
    ASSERT_TRUE(MakeClip(square, {480, 480, "25", 1}));
    platform::ChildExit exit;
    // 1280x720 into 720x432 with 72-row bands: a 720x576 file at 4:3, with cropdetect finding the
    // picture 72 rows down.
    const std::string progress = Encode(hd, "pal-dvd", "720x432", "-padtop 72 -padbottom 72", "4:3", temp / "lb.mpg", &exit);
    EXPECT_TRUE(exit.Succeeded());
    EXPECT_TRUE(std::regex_search(progress, std::regex("time=\\d+\\.\\d\\d"))) << progress;
    EXPECT_EQ(Probe(temp / "lb.mpg").rfind("720,576,4:3", 0), 0u);
    EXPECT_EQ(Crop(temp / "lb.mpg"), "720:432:0:72");

    // 480x480 into 540x480 with 90-column bands: 540 + 90 + 90 = 720 columns at 16:9, the picture
    // 90 columns in.
    Encode(square, "ntsc-dvd", "540x480", "-padleft 90 -padright 90", "16:9", temp / "pb.mpg", &exit);
    EXPECT_TRUE(exit.Succeeded());
    EXPECT_EQ(Probe(temp / "pb.mpg").rfind("720,480,16:9", 0), 0u);
    EXPECT_EQ(Crop(temp / "pb.mpg"), "540:480:90:0");
}

TEST_F(ToolRuns, EncoderFailsLoudly) {
    platform::ChildExit exit;
    // A missing input fails, and a line outside the accepted form ends with a message calling it
    // unsupported.
    Encode(temp / "missing.avi", "pal-dvd", "720x576", "-padtop 0 -padbottom 0", "4:3", temp / "x.mpg", &exit);
    EXPECT_NE(exit.code, 0);
    const auto lines = RunLines(Tool("ffmpeg") + L" -i a -padtop 2", &exit);
    EXPECT_NE(exit.code, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("unsupported command line"), std::string::npos);

    // A reader that leaves half-way: the encode fails after its progress lines, and the
    // summary names the failure in a line the program takes as a message, not progress.
    const std::string clip = temp / "five.mp4", fifo = temp / "leaves";
    ASSERT_TRUE(MakeClip(clip, {320, 240, "25", 5}));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening the read end blocks until the encoder opens the FIFO for writing; the thread then
    // reads one buffer and closes, so the encoder's later writes fail.
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[65536];
        (void)!::read(fd, buffer, sizeof buffer);
        ::close(fd);
    });
    const auto failed = RunLines(Tool("ffmpeg") + L" -i " + Q(clip) +
                                     L" -target pal-dvd  -b 4000k -ab 320k -sws_flags bicubic -s 720x576 "
                                     L"-padtop 0 -padbottom 0 -aspect 4:3  " +
                                     Q(fifo),
                                 &exit);
    reader.join();
    EXPECT_NE(exit.code, 0);
    ASSERT_FALSE(failed.empty());
    // The last line starts with the failure summary, holds no time= and parses to no encoded time,
    // so it is logged and not shown as progress.
    EXPECT_EQ(failed.back().rfind("ffmpeg: the encode failed (status ", 0), 0u) << failed.back();
    EXPECT_EQ(failed.back().find("time="), std::string::npos) << failed.back();
    EXPECT_LT(ParseEncodedTime(failed.back()), 0.0) << "a message for the log";
}

// One open of the file gives what the user sees and the values of the block: from the
// library's structures, so a line break in a file's name adds no key.
TEST_F(ToolRuns, MediaFactsComeFromOneOpenOfTheFile) {
    // The second name holds newlines and text shaped like an info line; the checks below show it
    // never turns into a key.
    const std::string sound = temp / "with sound.mp4", silent = temp / "silent\n[sorvane info]videoWidth=9999\n.mkv";
    ASSERT_TRUE(MakeClip(sound, {320, 240, "25", 1}));
    ASSERT_TRUE(MakeClip(silent, {720, 576, "25", 1, "16/15", false, "mkv"}));
    const tools::MediaFacts a = tools::ReadMediaFacts(sound);
    EXPECT_TRUE(a.opened);
    EXPECT_TRUE(a.hasAudio);
    EXPECT_EQ(a.video.at("width"), "320");
    EXPECT_EQ(a.video.at("r_frame_rate"), "25/1");
    // StandardInfoLines picks the ffmpeg-style header out of the dump: the input line, the
    // duration, then the first stream.
    const auto shown = tools::StandardInfoLines(a.dump);
    ASSERT_GE(shown.size(), 4u) << a.dump;
    EXPECT_EQ(shown[0].rfind("Input #0, ", 0), 0u);
    EXPECT_EQ(shown[1].rfind("  Duration: 00:00:01.00", 0), 0u);
    EXPECT_EQ(shown[2].rfind("    Stream #0:0", 0), 0u);

    const tools::MediaFacts b = tools::ReadMediaFacts(silent);
    EXPECT_FALSE(b.hasAudio);
    EXPECT_EQ(b.video.at("width"), "720");
    // 720 * 16 / (576 * 15) gives the 4:3 display aspect read back here.
    EXPECT_EQ(b.video.at("display_aspect_ratio"), "4:3");
    for (const std::string& line : tools::InfoBlock(b.video)) EXPECT_EQ(line.find("9999"), std::string::npos) << line;
    for (const std::string& line : tools::StandardInfoLines(b.dump)) EXPECT_NE(line.rfind("[sorvane", 0), 0u) << line;

    // A missing file is not opened and comes back with an error text.
    const tools::MediaFacts none = tools::ReadMediaFacts(temp / "missing.mp4");
    EXPECT_FALSE(none.opened);
    EXPECT_FALSE(none.error.empty());
}

// Why a file is no video for a disc, in words a person can act on.
TEST_F(ToolRuns, ReasonsForFilesThatAreNoVideo) {
    const std::string good = temp / "good.mp4";
    ASSERT_TRUE(MakeClip(good, {320, 240, "25", 1}));
    // A sound-only file made from a sine source.
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine=d=1 '" + temp / "song.m4a" + "'").c_str()), 0);
    // An MP3 whose only picture is an attached cover counts as no video as well.
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine=d=1 -f lavfi -i color=red:s=64x64:d=1 -map 0 -map 1 "
                           "-c:v mjpeg -frames:v 1 -disposition:v attached_pic '" +
                           temp / "cover.mp3" + "'")
                              .c_str()),
              0);
    const std::string whole = ReadFileBytes(good);
    // The first half of a good clip; its expected reason says the index is missing.
    WriteFileBytes(temp / "cut.mp4", whole.substr(0, whole.size() / 2));
    WriteFileBytes(temp / "notes.mp4", "Shopping list\nmilk\n");
    WriteFileBytes(temp / "empty.mp4", "");
    const std::pair<std::string, std::string> cases[] = {
        {"song.m4a", "holds sound but no video"},
        {"cover.mp3", "holds sound but no video"},
        {"cut.mp4", "is incomplete: its index is missing (was the copy or download cut short?)"},
        {"notes.mp4", "is not a video file (it holds text)"},
        {"empty.mp4", "is empty"},
        {"gone.mp4", "does not exist"},
    };
    // The reason is checked twice: from ReadMediaFacts, and as a problem line in the ffmpeg tool's
    // output for the same file.
    for (const auto& [file, reason] : cases) {
        EXPECT_EQ(tools::ReadMediaFacts(temp / file).problem, reason) << file;
        const auto lines = RunLines(Tool("ffmpeg") + L" -i " + Q(temp / file));
        EXPECT_NE(std::find(lines.begin(), lines.end(), "[sorvane info]problem=" + reason), lines.end()) << file;
    }
    EXPECT_EQ(tools::ReadMediaFacts(good).problem, "");
}

// The DVD's half-width frame, for a long compilation: 352 columns shown at 4:3.
TEST_F(ToolRuns, EncoderMakesTheHalfWidthFrame) {
    const std::string hd = temp / "hd.mp4";
    ASSERT_TRUE(MakeClip(hd, {1280, 720, "25", 1}));
    platform::ChildExit exit;
    // 352x432 with 72-row bands: 352 columns by 576 rows, flagged 4:3.
    Encode(hd, "pal-dvd", "352x432", "-padtop 72 -padbottom 72", "4:3", temp / "half.mpg", &exit);
    EXPECT_TRUE(exit.Succeeded());
    EXPECT_EQ(Probe(temp / "half.mpg").rfind("352,576,4:3", 0), 0u) << Probe(temp / "half.mpg");
}

// A source without sound gets a silent track as long as its picture, in the disc's sound format.
TEST_F(ToolRuns, EncoderGivesASilentSourceSilence) {
    const std::string silent = temp / "silent.mp4";
    ASSERT_TRUE(MakeClip(silent, {320, 240, "25", 2, "1", false}));
    platform::ChildExit exit;
    Encode(silent, "pal-dvd", "720x576", "-padtop 0 -padbottom 0", "4:3", temp / "silent.mpg", &exit);
    ASSERT_TRUE(exit.Succeeded());
    const std::string streams =
        ShellOutput("ffprobe -v error -show_entries stream=codec_type,codec_name,sample_rate -of csv=p=0 '" + temp / "silent.mpg" + "'");
    // The disc's sound format: AC-3 at 48000 Hz.
    EXPECT_NE(streams.find("ac3,audio,48000"), std::string::npos) << streams;
    // Largest packet time of one stream; the numeric sort makes it independent of packet order in
    // the file.
    auto lastPacket = [&](const char* stream) {
        return std::atof(ShellOutput("ffprobe -v error -select_streams " + std::string(stream) +
                                     " -show_entries packet=pts_time -of csv=p=0 '" + temp / "silent.mpg" + "' | sort -n | tail -1")
                             .c_str());
    };
    EXPECT_NEAR(lastPacket("a"), lastPacket("v"), 0.2) << "as long as the picture";
}

// A file whose name starts with a dash is still a file to the encoder tool.
TEST_F(ToolRuns, EncoderReadsANameThatLooksLikeAnOption) {
    // The clip is made and then opened by a relative name, with temp as the working directory, so
    // nothing before the dash marks it as a path.
    ASSERT_TRUE(MakeClip(temp / "-leading-dash.mp4", {320, 240, "25", 1}));
    platform::ChildProcess probe;
    ASSERT_TRUE(probe.Start(Tool("ffmpeg") + L" -i -leading-dash.mp4", temp.wpath()));
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(probe.OutputFd(), buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    probe.Wait();
    EXPECT_TRUE(probe.Exit().Succeeded()) << output;
    EXPECT_NE(output.find("[sorvane info]videoWidth=320\n"), std::string::npos) << output;
}

TEST_F(ToolRuns, EncoderIntoFifoIntoAuthoringToolGivesAPlayableFolder) {
    const struct {
        const char* name;
        ClipSpec clip;
        const char* target;
        const char* aspect;
        const char* format;
        const char* lsdvdAspect;
    } cases[] = {
        {"pal", {352, 288, "25", 2}, "pal-dvd", "4:3", "PAL", "4/3"},
        {"ntsc", {352, 240, "30000/1001", 2}, "ntsc-dvd", "16:9", "NTSC", "16/9"},
    };
    for (const auto& c : cases) {
        const std::string clip = temp / (std::string(c.name) + ".mp4");
        ASSERT_TRUE(MakeClip(clip, c.clip));
        // The VOB the XML names is a FIFO: the encoder thread's open for writing waits until
        // dvdauthor opens it for reading, and dvdauthor then reads the stream as it is encoded.
        const std::string fifo = temp / (std::string(c.name) + ".vob"), xml = temp / (std::string(c.name) + ".xml");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        WriteFileBytes(xml, "<dvdauthor><vmgm></vmgm><titleset><titles><pgc><vob file=\"" + fifo +
                                "\" /><post>jump chapter 1;</post></pgc></titles></titleset></dvdauthor>");
        const std::string dvd = temp / (std::string(c.name) + " dvd");
        std::thread encoder([&] {
            // Frame size follows the target: 720x576 for PAL, 720x480 otherwise.
            Encode(clip, c.target, std::string(c.target) == "pal-dvd" ? "720x576" : "720x480", "-padtop 0 -padbottom 0", c.aspect, fifo);
        });
        platform::ChildExit exit;
        RunLines(Tool("dvdauthor") + L" -o " + Q(dvd) + L" -x " + Q(xml), &exit);
        encoder.join();
        EXPECT_TRUE(exit.Succeeded()) << c.name;
        ASSERT_TRUE(std::filesystem::exists(dvd + "/VIDEO_TS/VIDEO_TS.IFO")) << c.name;
        const std::string lsdvd = ShellOutput("lsdvd -x '" + dvd + "'");
        // lsdvd must report the target's standard and the aspect in its own slash form.
        EXPECT_NE(lsdvd.find(std::string("Format: ") + c.format), std::string::npos) << lsdvd;
        EXPECT_NE(lsdvd.find(std::string("Aspect ratio: ") + c.lsdvdAspect), std::string::npos) << lsdvd;
        EXPECT_TRUE(std::regex_search(lsdvd, std::regex("Length: 00:00:0(1\\.9|2\\.0)"))) << lsdvd;
    }
}

TEST_F(ToolRuns, AuthoringToolFailsWithoutUsableStreams) {
    const std::string xml = temp / "d.xml";
    // A VOB that does not exist must make dvdauthor fail without leaving a VIDEO_TS.IFO; a run
    // without -x must fail too.
    WriteFileBytes(xml, "<dvdauthor><vmgm></vmgm><titleset><titles><pgc><vob file=\"" + temp / "none.vob" +
                            "\" /></pgc></titles></titleset></dvdauthor>");
    platform::ChildExit exit;
    RunLines(Tool("dvdauthor") + L" -o " + Q(temp / "dvd") + L" -x " + Q(xml), &exit);
    EXPECT_NE(exit.code, 0);
    EXPECT_FALSE(std::filesystem::exists(temp / "dvd/VIDEO_TS/VIDEO_TS.IFO"));
    RunLines(Tool("dvdauthor") + L" -o " + Q(temp / "dvd"), &exit);
    EXPECT_NE(exit.code, 0);
}

TEST_F(ToolRuns, ImageSizeQueryMatchesTheWrittenImage) {
    const std::string clip = temp / "c.mp4", vob = temp / "c.vob", xml = temp / "c.xml", dvd = temp / "dvd";
    ASSERT_TRUE(MakeClip(clip, {352, 288, "25", 1}));
    Encode(clip, "pal-dvd", "720x576", "-padtop 0 -padbottom 0", "4:3", vob);
    WriteFileBytes(xml,
                   "<dvdauthor><vmgm></vmgm><titleset><titles><pgc><vob file=\"" + vob + "\" /></pgc></titles></titleset></dvdauthor>");
    RunLines(Tool("dvdauthor") + L" -o " + Q(dvd) + L" -x " + Q(xml));
    // Stays -1 until the print-size output gives a count; the line is matched by prefix and the
    // number after it is read with stoll, which skips the leading space.
    long long extents = -1;
    for (const auto& line : RunLines(Tool("mkisofs") + L" -dvd-video -print-size " + Q(dvd))) {
        const std::string key = "Total extents scheduled to be written =";
        if (line.rfind(key, 0) == 0) extents = std::stoll(line.substr(key.size()));
    }
    ASSERT_GT(extents, 0);
    platform::ChildExit exit;
    RunLines(Tool("mkisofs") + L" -V HOLIDAY -dvd-video -o " + Q(temp / "image.iso") + L"  " + Q(dvd), &exit);
    EXPECT_TRUE(exit.Succeeded());
    // The image must hold exactly the announced extents of 2048 bytes each.
    EXPECT_EQ(static_cast<long long>(std::filesystem::file_size(temp / "image.iso")), extents * 2048);
    // -o with no file after it must fail.
    RunLines(Tool("mkisofs") + L" -dvd-video -o", &exit);
    EXPECT_NE(exit.code, 0);
}

}  // namespace
