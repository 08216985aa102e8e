#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "burning/MediumChecks.h"
#include "burning/SpeedChoice.h"
#include "burning/TrackProgress.h"
#include "platform/ChildProcess.h"
#include "platform/CommandLine.h"
#include "platform/OutputPump.h"
#include "platform/TextCodec.h"
#include "process/SVCommandLineProcess.h"
#include "tests/support/Clips.h"
#include "tests/support/DvdReader.h"
#include "tests/support/FileText.h"
#include "tests/support/Leftovers.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDrives.h"
#include "ui/cli/CliCommands.h"
#include "ui/cli/CliEvents.h"
#include "ui/cli/CliOptions.h"
#include "ui/cli/CliProgress.h"

namespace {

TEST(CliOptions, CommandsOptionsAndMistakes) {
    std::string error;
    auto options = ParseCliOptions({"compile", "--tv", "ntsc", "--format", "16:9", "--quality", "low", "--burner", "2", "--speed", "max",
                                    "--label", "My trip", "--no-eject", "--keep", "--replace", "--erase", "/v/a.mp4", "/v/b.mkv"},
                                   error);
    ASSERT_TRUE(options) << error;
    VidorraSetting settings;
    ApplyOptions(*options, settings);
    EXPECT_EQ(settings.videoFormat, 2);
    EXPECT_EQ(settings.screenFormat, 2);
    EXPECT_EQ(settings.quality, 2);
    EXPECT_EQ(settings.burnerIndex, 2);
    EXPECT_EQ(settings.burnerSpeed, 0);
    EXPECT_FALSE(settings.eject);
    EXPECT_FALSE(settings.removeFiles);
    EXPECT_TRUE(settings.burnEnabled) << "unchanged without --burn or --no-burn";
    EXPECT_EQ(*options->label, L"My trip");
    EXPECT_TRUE(options->replace && options->erase);
    EXPECT_EQ(options->files, (std::vector<std::wstring>{L"/v/a.mp4", L"/v/b.mkv"}));

    // Relative paths become absolute: the tools run in their own folder.
    options = ParseCliOptions({"info", "clip.mp4"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->files[0], platform::Widen((std::filesystem::current_path() / "clip.mp4").string()));
    EXPECT_EQ(ParseCliOptions({}, error)->command, "help");
    EXPECT_EQ(ParseCliOptions({"--help"}, error)->command, "help");

    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{{"convert"},
                                                                                       {"compile"},
                                                                                       {"compile", "--tv", "secam", "a"},
                                                                                       {"compile", "a", "--speed"},
                                                                                       {"compile", "--bogus", "a"},
                                                                                       {"burn"},
                                                                                       {"burn", "a", "b"},
                                                                                       {"compile", "--burner", "-1", "a"},
                                                                                       {"info"},
                                                                                       {"compile", "--label", std::string(33, 'L'), "a"}}) {
        EXPECT_FALSE(ParseCliOptions(wrong, error)) << testing::PrintToString(wrong);
        EXPECT_FALSE(error.empty());
    }
}

TEST(CliChoices, SpeedMediumTrackAndBar) {
    // As the recorder tool lists them: slowest first.
    const std::vector<SVBurnerSpeed> offers = {{4}, {8}, {16}};
    EXPECT_EQ(ChooseSpeed(offers, 8), 8);
    EXPECT_EQ(ChooseSpeed(offers, 12), 8) << "the fastest offer not above the wish";
    EXPECT_EQ(ChooseSpeed(offers, 2), 4) << "nothing at or below: the slowest, nearest the wish";
    EXPECT_EQ(ChooseSpeed(offers, 706), 16);
    EXPECT_EQ(ChooseSpeed(offers, 0), 16) << "--speed max: the fastest";
    EXPECT_EQ(ChooseSpeed({{16}, {8}, {8}, {4}}, 0), 16) << "whatever order the drive reports";
    EXPECT_EQ(ChooseSpeed({}, 8), 8);

    // Plain values in the table: g++ 12 at -O3 takes a table of SVMedia's strings as maybe unset.
    struct Disc {
        const char* mediaType;
        int32_t discPresent;
        bool erasable, blank;
        int64_t physicalSize;
    };
    const struct {
        const char* name;
        Disc media;
        MediumVerdict verdict;
        std::wstring message;
    } media[] = {
        {"blank DVD", {"DVD-R", 1, false, true, 1}, MediumVerdict::ready, L""},
        {"blank CD", {"CD-R", 1, false, true, 1}, MediumVerdict::wrongType, L"You must insert a DVD Disk. You have inserted a CD-R"},
        {"no disc", {"", 0, false, false, 0}, MediumVerdict::insertDisc, L"Please insert a DVD disk."},
        {"rewritable with data",
         {"DVD-RW", 1, true, false, 1},
         MediumVerdict::askErase,
         L"The target DVD disk seems contain datas. if you continue, all datas will be erased and replaced by your great video!"},
        {"written DVD-R", {"DVD-R", 1, false, false, 1}, MediumVerdict::insertDisc, L"Please insert a DVD disk."},
        {"CD-RW with data",
         {"CD-RW", 1, true, false, 1},
         MediumVerdict::wrongType,
         L"You must insert a DVD Disk. You have inserted a CD-RW"},
    };
    for (const auto& m : media) {
        SVMedia medium;
        medium.mediaType = m.media.mediaType;
        medium.discPresent = m.media.discPresent;
        medium.erasable = m.media.erasable;
        medium.blank = m.media.blank;
        medium.physicalSize = m.media.physicalSize;
        EXPECT_EQ(JudgeMedium(medium), m.verdict) << m.name;
        EXPECT_EQ(MediumMessage(m.verdict, medium), m.message) << m.name;
    }
    SVMedia dvd;
    dvd.physicalSize = 4700000000;
    EXPECT_TRUE(FolderFits(4700000000, dvd));
    EXPECT_FALSE(FolderFits(4700000001, dvd));

    int64_t written = 0, total = 0;
    EXPECT_TRUE(ParseTrackProgress("[cdr] Track 01:   12 of  340 MB written (fifo 100%).", written, total));
    EXPECT_EQ(written, 12);
    EXPECT_EQ(total, 340);
    EXPECT_FALSE(ParseTrackProgress("[cdr] Fixating...", written, total));

    const ProgressPoint half{0.5, 12, 65, 2, 4, "holiday.mp4"};
    EXPECT_EQ(CliProgress::Bar("Encoding", half, 10, 79), "Encoding 2/4 [#####-----]  50%  0:00:12, 0:01:05 left  holiday.mp4");
    EXPECT_EQ(CliProgress::Bar("Encoding", half, 10, 30).size(), 30u) << "cut to the line";
    EXPECT_EQ(CliProgress::Bar("Burning", {1.5, 0, -1, 0, 0, ""}, 4, 79), "Burning [####] 100%  0:00:00");
    EXPECT_EQ(CliProgress::Bar("Burning", {-1, 3725, -1, 0, 0, ""}, 4, 79), "Burning [----]   0%  1:02:05");
    EXPECT_EQ(CliProgress::Plain("Encoding", 50, half), "Encoding: 50% (2/4 holiday.mp4), 0:00:12 elapsed, 0:01:05 left");
    EXPECT_EQ(CliProgress::Plain("Burning", 10, {0.1, 2, -1, 0, 0, ""}), "Burning: 10%, 0:00:02 elapsed");
    // No estimate before 5 % or 5 s: the first guesses are far off.
    const struct {
        double fraction, elapsed;
        bool settled;
    } settle[] = {{0.01, 1, false}, {0.049, 4.9, false}, {0.05, 0.5, true}, {0.01, 5, true}};
    for (const auto& c : settle) EXPECT_EQ(ProgressClock::Settled(c.fraction, c.elapsed), c.settled) << c.fraction << " " << c.elapsed;
    EXPECT_EQ(LabelFrom("Summer holiday"), "Summer holiday");
    EXPECT_EQ(LabelFrom(std::string(40, 'a')), std::string(32, 'a'));
    // 31 ASCII bytes and a two-byte letter: the letter would straddle byte 32, so it goes.
    EXPECT_EQ(LabelFrom(std::string(31, 'a') + "\xC3\xA9t\xC3\xA9"), std::string(31, 'a'));
}

// vidorra-cli as a user runs it, on generated clips and virtual drives.
class CliRun : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MakeClip(clip, {320, 240, "25", 1})); }
    int Cli(const std::string& arguments, std::vector<std::string>* lines = nullptr) {
        SVCommandLineProcess runner;
        runner.commandLine = platform::QuoteArgument(platform::Widen(BinFolder() + "/vidorra-cli")) + L" " + platform::Widen(arguments);
        const auto output = runner.Run();
        if (lines) *lines = output;
        all.insert(all.end(), output.begin(), output.end());
        return runner.lastExit.code;
    }
    bool Said(const std::string& text) const {
        for (const auto& line : all) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string Q(const std::string& path) { return platform::Narrow(platform::QuoteArgument(platform::Widen(path))); }

    TempFolder temp;
    VirtualDrives drives{temp / "drives"};
    const std::string clip = temp / "clip one.mp4";
    const std::string work = temp / "work";
    std::vector<std::string> all;
};

TEST_F(CliRun, CompileAndBurnOntoABlankDvd) {
    const std::string image = drives.Add("r", "9,0,0", "DVD-R", "empty", 2298496);
    // Every pipe path then holds a blank: the tools' command lines must keep it whole.
    const std::string run = temp / "run dir";
    std::filesystem::create_directories(run);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    EXPECT_EQ(Cli("compile " + Q(clip) + " --folder " + Q(work) + " --label TRIP"), 0) << testing::PrintToString(all);
    const DvdLayout dvd = ReadDvd(image);
    EXPECT_EQ(dvd.discTitle, "TRIP") << dvd.output;
    ASSERT_EQ(dvd.chapterSeconds.size(), 1u);
    EXPECT_NEAR(dvd.chapterSeconds[0], 1.0, 0.5);
    EXPECT_FALSE(std::filesystem::exists(work)) << "removed after the burn, as the settings say";
    EXPECT_TRUE(Said("Encoding: 100%"));
    EXPECT_TRUE(Said("Burning: 100%"));

    // The disc is now complete: the next compile stops before encoding.
    EXPECT_EQ(Cli("compile " + Q(clip) + " --folder " + Q(work)), 3);
    EXPECT_TRUE(Said("Please insert a DVD disk."));
    EXPECT_FALSE(std::filesystem::exists(work));
}

TEST_F(CliRun, ExitStatusesOfWhatCannotWork) {
    const std::string bad = temp / "bad.avi";
    WriteFileBytes(bad, std::string(3000, 'x'));
    // Listed in file name order: 0, 1, 2.
    drives.Add("a-none", "9,0,0", "none", "empty", 0);
    drives.Add("b-small", "9,1,0", "DVD-R", "empty", 100);
    drives.Add("c-rw", "9,2,0", "DVD-RW", "complete", 2297888, "old");
    std::filesystem::create_directories(work);
    WriteFileBytes(work + "/keep.txt", "mine");

    EXPECT_EQ(Cli("compile " + Q(bad) + " --no-burn --folder " + Q(temp / "w1")), 4);
    EXPECT_TRUE(Said("bad.avi: is not a video file (it holds text)."));
    EXPECT_EQ(Cli("compile " + Q(clip) + " --burner 0 --folder " + Q(temp / "w2")), 3);
    EXPECT_TRUE(Said("Please insert a DVD disk."));
    EXPECT_EQ(Cli("compile " + Q(clip) + " --burner 7 --folder " + Q(temp / "w2")), 3);
    EXPECT_TRUE(Said("No burner number 7"));
    EXPECT_EQ(Cli("compile " + Q(clip) + " --no-burn --folder " + Q(work)), 5);
    EXPECT_EQ(ReadFileBytes(work + "/keep.txt"), "mine") << "never deleted without --replace";

    // Too small a disc: said before anything is encoded, the disc untouched.
    EXPECT_EQ(Cli("compile " + Q(clip) + " --burner 1 --folder " + Q(temp / "w3")), 3);
    EXPECT_TRUE(Said("The compiled movie is too big. Burn is not possible."));
    EXPECT_FALSE(std::filesystem::exists(temp / "w3")) << "nothing encoded for a disc it cannot fit";
    EXPECT_EQ(drives.Status("b-small"), "empty");
    EXPECT_EQ(Cli("compile " + Q(clip) + " --no-burn --folder " + Q(temp / "w3")), 0);

    // A rewritable disc with data is erased only with --erase; the folder burned as it is.
    EXPECT_EQ(Cli("burn " + Q(temp / "w3") + " --burner 2"), 3);
    EXPECT_TRUE(Said("Pass --erase to agree."));
    EXPECT_EQ(Cli("burn " + Q(temp / "w3") + " --burner 2 --erase --label AGAIN"), 0) << testing::PrintToString(all);
    EXPECT_EQ(ReadDvd(drives.folder + "/c-rw.iso").discTitle, "AGAIN");
    EXPECT_TRUE(std::filesystem::exists(temp / "w3/VIDEO_TS/VIDEO_TS.IFO")) << "a burned folder is kept unless --remove";
    EXPECT_EQ(Cli("burn " + Q(temp / "nothing")), 4);
}

// Ctrl-C during the encoding cancels the compilation: exit 130, nothing left running.
// Ctrl-C, SIGTERM and SIGHUP (the terminal or the ssh session closed) all stop the run
// cleanly: cancelled, the half-made folder removed.
TEST_F(CliRun, InterruptCancelsTheCompilation) {
    const std::string longClip = temp / "long.mp4";
    ASSERT_TRUE(MakeClip(longClip, {320, 240, "25", 60}));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        platform::ChildProcess cli;
        ASSERT_TRUE(cli.Start(platform::QuoteArgument(platform::Widen(BinFolder() + "/vidorra-cli")) + L" compile " +
                                  platform::Widen(Q(longClip)) + L" --no-burn --folder " + platform::Widen(Q(work)),
                              L""));
        std::string output;
        char buffer[4096];
        while (output.find("Encoding: ") == std::string::npos) {
            const ssize_t n = ::read(cli.OutputFd(), buffer, sizeof buffer);
            ASSERT_GT(n, 0) << output;
            output.append(buffer, static_cast<size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::kill(cli.Pid(), signal);
        ssize_t n;
        while ((n = ::read(cli.OutputFd(), buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
        ASSERT_TRUE(cli.WaitFor(std::chrono::seconds(20)));
        EXPECT_EQ(cli.Exit().code, 130) << strsignal(signal) << "\n" << output;
        EXPECT_NE(output.find("Cancelled."), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(work)) << strsignal(signal);
    }
}

// The user's settings decide what the options leave open: the working folder is named after
// the first video inside the settings' folder, and the log gets the start header.
TEST_F(CliRun, SettingsFileAndLog) {
    const std::string settings = temp / "settings.ini";
    WriteFileBytes(settings, "[Encoding]\nworkingFolder=" + temp / "base" + "\n[Burner]\nburnEnabled=false\n[Format]\nvideoFormat=1\n");
    SVCommandLineProcess runner;
    runner.commandLine = platform::QuoteArgument(platform::Widen(BinFolder() + "/vidorra-cli")) + L" compile " + platform::Widen(Q(clip)) +
                         L" --settings " + platform::Widen(Q(settings));
    const auto lines = runner.Run();
    EXPECT_EQ(runner.lastExit.code, 0) << testing::PrintToString(lines);
    const DvdLayout dvd = ReadDvd(temp / "base/clip one");
    EXPECT_EQ(dvd.format, "PAL") << dvd.output;
    const std::string log = ReadFileBytes(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quorvel/vidorra-cli/vidorra-cli.log");
    EXPECT_NE(log.find("\n" + std::string(47, '_') + "\n" + std::string(26, ' ') + "Start new compilation\n" + std::string(26, ' ') +
                       "Write date here\n\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[Enc] "), std::string::npos);
}

TEST_F(CliRun, InfoDrivesAndHelp) {
    drives.Add("r", "9,0,0", "DVD-R", "empty", 2298496);
    std::vector<std::string> lines;
    EXPECT_EQ(Cli("info " + Q(clip), &lines), 0);
    EXPECT_TRUE(Said("  videoWidth 320"));
    EXPECT_TRUE(Said("  videoDuration 1"));
    EXPECT_EQ(Cli("drives", &lines), 0);
    EXPECT_TRUE(Said("0: VIDORRA  Virtual DVD-R    (dev=9,0,0)"));
    EXPECT_TRUE(Said("   speeds: 4x 8x 16x"));
    EXPECT_TRUE(Said("   disc: DVD-R, blank, 4.71 GB"));
    EXPECT_EQ(Cli("--help", &lines), 0);
    EXPECT_TRUE(Said("vidorra-cli blank [options]"));
    EXPECT_EQ(Cli("compile --help", &lines), 0);
    for (const char* documented : {"--tv", "--format", "--quality", "--folder", "--replace", "--burner", "--speed", "--label", "--eject",
                                   "--remove", "--erase", "--iso", "--dry-run", "--json", "Exit status"}) {
        EXPECT_TRUE(Said(documented)) << documented;
    }
    EXPECT_EQ(Cli("compile --tv secam x"), 2);
}

// A tools folder of a test's own: a copy of vidorra-cli (its tools are those beside its real
// executable) with the four tools, each the real one or a stand-in script for what real
// tools rarely do: hang, print garbage, end "well" without doing their work.
class ToolsFolder {
public:
    ToolsFolder(const std::string& place, const std::map<std::string, std::string>& standIns) : folder(place) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(BinFolder() + "/vidorra-cli", Cli());
        for (const char* tool : {"ffmpeg", "dvdauthor", "mkisofs", "cdrecord"}) {
            const auto standIn = standIns.find(tool);
            if (standIn == standIns.end()) {
                std::filesystem::create_symlink(BinFolder() + "/" + tool, folder + "/" + tool);
            } else if (!standIn->second.empty()) {
                // REAL runs the real tool with the arguments. The readiness question before a
                // job is answered by the real tool unless the stand-in answers it itself.
                const std::string real = "REAL() { exec '" + BinFolder() + "/" + tool + "' \"$@\"; }\n";
                const std::string ready =
                    standIn->second.find("-version") == std::string::npos ? "[ \"$1\" = -version ] && REAL \"$@\"\n" : "";
                WriteFileBytes(folder + "/" + tool, "#!/bin/sh\n" + real + ready + standIn->second + "\n");
                std::filesystem::permissions(folder + "/" + tool, std::filesystem::perms::owner_all);
            }
        }
    }
    std::string Cli() const { return folder + "/vidorra-cli"; }

    const std::string folder;
};

struct CliOutcome {
    bool ended = false;
    int code = -1;
    int signal = 0;
    std::string output;
    // From the interrupt to the end, when one was sent.
    std::chrono::milliseconds afterInterrupt{-1};
};

struct CliCall {
    CliCall(std::string program, std::vector<std::string> arguments) : cli(std::move(program)), args(std::move(arguments)) {}
    std::string cli;
    std::vector<std::string> args;
    std::string folder;                                     // where it runs; the test's own when empty
    std::vector<std::string> environment;                   // "NAME=value"
    std::function<bool(const std::string&)> interruptWhen;  // asked with the output so far
    int signal = SIGINT;
    std::chrono::seconds limit{90};
};

// Runs vidorra-cli as a user would and, when interruptWhen first says so, sends it the signal.
CliOutcome RunCli(const CliCall& call) {
    CliOutcome outcome;
    platform::ChildSpec spec;
    spec.argv = call.args;
    spec.argv.insert(spec.argv.begin(), call.cli);
    spec.workingFolder = call.folder;
    spec.extraEnvironment = call.environment;
    platform::ChildProcess cli;
    if (!cli.Start(spec)) return outcome;
    std::chrono::steady_clock::time_point interruptedAt{};
    const auto deadline = std::chrono::steady_clock::now() + call.limit;
    platform::WaitLimits limits;
    limits.deadline = deadline;
    // Looked at every few tens of milliseconds, with the output so far.
    limits.stopWhen = [&] {
        if (call.interruptWhen && interruptedAt == std::chrono::steady_clock::time_point{} && call.interruptWhen(outcome.output)) {
            interruptedAt = std::chrono::steady_clock::now();
            ::kill(cli.Pid(), call.signal);
        }
        return false;
    };
    platform::PumpOutput(cli.OutputFd(), limits, [&](const char* data, size_t length) {
        outcome.output.append(data, length);
        return true;
    });
    outcome.ended = cli.WaitFor(std::chrono::seconds(5));
    if (interruptedAt != std::chrono::steady_clock::time_point{}) {
        outcome.afterInterrupt = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - interruptedAt);
    }
    cli.Kill();
    cli.Wait();
    outcome.code = cli.Exit().code;
    outcome.signal = cli.Exit().signal;
    return outcome;
}

bool Has(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

// Stuck, lying and garbage-printing tools at every stage: each run ends with the status and
// the reason a user can act on, Ctrl-C ends it within seconds outside the write itself, and
// nothing is left running, no FIFO and no half-made folder.
TEST_F(CliRun, StuckAndBrokenToolsAtEveryStage) {
    AdoptOrphans();
    const std::string run = temp / "run";
    std::filesystem::create_directories(run);
    const std::string disc = temp / "disc";
    ASSERT_TRUE(MakeDvdFolder(disc, 1));
    const std::string marker = temp / "reached";
    const std::string hang = "touch '" + marker + "'; exec sleep 600";
    // The encoder's information mode has two arguments; its conversion mode nineteen.
    const std::string infoMode = "[ $# -eq 2 ]";
    const struct {
        const char* name;
        std::map<std::string, std::string> standIns;
        std::vector<std::string> args;  // after the command's own
        bool interrupt;                 // Ctrl-C once the stand-in has been reached
        int code;
        std::string says;
    } cases[] = {
        {"the probe hangs",
         {{"ffmpeg", infoMode + " && { " + hang + "; }; REAL \"$@\""}},
         {"compile", clip, "--no-burn"},
         true,
         130,
         "Cancelled."},
        {"the drive scan hangs",
         {{"cdrecord", "[ \"$1\" = -scanbus ] && { " + hang + "; }; REAL \"$@\""}},
         {"drives"},
         true,
         130,
         "Cancelled."},
        {"the medium check hangs",
         {{"cdrecord", "[ \"$2\" = -minfo ] && { " + hang + "; }; REAL \"$@\""}},
         {"compile", clip},
         true,
         130,
         "Cancelled."},
        {"the size query hangs",
         {{"mkisofs", "case \"$*\" in *-print-size*) " + hang + ";; esac; REAL \"$@\""}},
         {"burn", disc},
         true,
         130,
         "Cancelled."},
        {"the authoring tool never opens its input", {{"dvdauthor", hang}}, {"compile", clip, "--no-burn"}, true, 130, "Cancelled."},
        {"the image maker hangs",
         {{"mkisofs", "case \"$*\" in *-print-size*) REAL \"$@\";; esac; " + hang}},
         {"burn", disc},
         true,
         130,
         "The burn was stopped before anything was written."},
        {"the probe prints garbage",
         {{"ffmpeg", infoMode + " && { head -c 3000 /dev/urandom; echo '[sorvane info]videoWidth=abc'; exit 0; }; REAL \"$@\""}},
         {"compile", clip, "--no-burn"},
         false,
         4,
         "is not a video file Vidorra can read."},
        {"the drive scan prints garbage",
         {{"cdrecord", "[ \"$1\" = -scanbus ] && { head -c 3000 /dev/urandom; exit 0; }; REAL \"$@\""}},
         {"compile", clip},
         false,
         3,
         "No burner found. Use --no-burn to make only the DVD-Video folder, or --iso FILE"},
        {"the encoder ends well without writing",
         {{"ffmpeg", infoMode + " && REAL \"$@\"; exit 0"}},
         {"compile", clip, "--no-burn"},
         false,
         1,
         "The compilation failed: "},
        {"the authoring tool ends well without reading",
         {{"dvdauthor", "exit 0"}},
         {"compile", clip, "--no-burn"},
         false,
         1,
         "The authoring tool ended before it had read"},
        {"the image maker ends well without writing",
         {{"mkisofs", "case \"$*\" in *-print-size*) REAL \"$@\";; esac; exit 0"}},
         {"burn", disc},
         false,
         1,
         "no data arrived, the disc was not touched"},
        {"the recorder ends well without reading",
         {{"cdrecord", "case \"$1\" in -tsize=*) exit 0;; esac; REAL \"$@\""}},
         {"burn", disc},
         false,
         1,
         "The disc recorder took 0 of the"},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "case" + std::to_string(index++);
        drives.Add(name, "9," + std::to_string(index) + ",0", "DVD-R", "empty", 2298496);
        ::unlink(marker.c_str());
        const ToolsFolder tools(temp / (name + "-tools"), c.standIns);
        CliCall call(tools.Cli(), c.args);
        if (c.args[0] != "drives") call.args.insert(call.args.end(), {"--burner", std::to_string(index - 1)});
        if (c.args[0] == "compile") call.args.insert(call.args.end(), {"--folder", temp / (name + "-work")});
        call.environment = {"XDG_RUNTIME_DIR=" + run};
        if (c.interrupt) call.interruptWhen = [&](const std::string&) { return Has(marker); };
        const CliOutcome outcome = RunCli(call);
        ASSERT_TRUE(outcome.ended) << c.name << ": " << outcome.output;
        EXPECT_EQ(outcome.code, c.code) << c.name << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.name << ": " << outcome.output;
        if (c.interrupt) {
            EXPECT_GE(outcome.afterInterrupt.count(), 0) << c.name << ": the stand-in was never reached";
            EXPECT_LT(outcome.afterInterrupt, std::chrono::seconds(5)) << c.name;
        }
        EXPECT_FALSE(Has(temp / (name + "-work"))) << c.name << ": a half-made folder was left";
        EXPECT_EQ(drives.Status(name), "empty") << c.name << ": the disc was touched";
        EXPECT_TRUE(NoChildLeft(std::chrono::seconds(5))) << c.name << ": " << ChildPids().size() << " processes left";
        EXPECT_TRUE(std::filesystem::is_empty(run)) << c.name << ": a pipe folder was left";
    }
}

// Videos whose names give no folder name, a folder that holds the videos, a relative working
// folder and a planted link: whatever the program makes is removed again, nothing else.
TEST_F(CliRun, HostileNamesAndFoldersLoseNothing) {
    const struct {
        const char* name;
        std::string video;  // the first video's name, in the settings' working folder "docs"
        std::vector<std::string> args;
        int code;
        std::string says;
    } cases[] = {
        {"three dots", "...mp4", {}, 0, "Burned "},
        {"a name that is only an extension", ".mp4", {}, 0, "Burned "},
        {"two dots", "..mp4", {}, 0, "Burned "},
        {"replacing the folder that holds the videos",
         "clip.mp4",
         {"--no-burn", "--folder", "docs", "--replace"},
         5,
         "was kept: it holds "},
        {"replacing the folder above the videos", "clip.mp4", {"--no-burn", "--folder", ".", "--replace"}, 5, "was kept: it holds "},
        {"replacing a folder with a planted link",
         "clip.mp4",
         {"--no-burn", "--folder", "planted", "--replace"},
         5,
         "VIDEO_TS, which is not part of a DVD-Video folder"},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string home = temp / ("home" + std::to_string(index));
        const std::string docs = home + "/docs";
        std::filesystem::create_directories(docs);
        std::filesystem::copy_file(clip, docs + "/" + c.video);
        WriteFileBytes(docs + "/notes.txt", "precious");
        std::filesystem::create_directories(home + "/planted");
        std::filesystem::create_directory_symlink(docs, home + "/planted/VIDEO_TS");
        // A relative working folder: the disc lands beside the user, never in the tools folder.
        WriteFileBytes(home + "/settings.ini", "[Encoding]\nworkingFolder=docs\n[Burner]\nburnerIndex=" + std::to_string(index) + "\n");
        drives.Add("d" + std::to_string(index), "9," + std::to_string(index) + ",0", "DVD-R", "empty", 2298496);
        CliCall call(BinFolder() + "/vidorra-cli", {"compile", "docs/" + c.video, "--settings", "settings.ini"});
        call.folder = home;
        call.args.insert(call.args.end(), c.args.begin(), c.args.end());
        const CliOutcome outcome = RunCli(call);
        EXPECT_EQ(outcome.code, c.code) << c.name << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.name << ": " << outcome.output;
        EXPECT_EQ(ReadFileBytes(docs + "/notes.txt"), "precious") << c.name;
        EXPECT_EQ(ReadFileBytes(docs + "/" + c.video), ReadFileBytes(clip)) << c.name;
        EXPECT_TRUE(std::filesystem::is_symlink(home + "/planted/VIDEO_TS")) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(ReadDvd(drives.folder + "/d" + std::to_string(index) + ".iso").chapterSeconds.size(), 1u) << c.name;
            EXPECT_FALSE(Has(docs + "/DVD")) << c.name << ": removed after the burn";
            EXPECT_FALSE(Has(BinFolder() + "/docs")) << c.name;
        }
        ++index;
    }
}

// Why a file cannot be used, in words that say what to mend.
TEST_F(CliRun, FilesThatCannotBeUsedSayWhy) {
    const std::string folderPath = temp / "a folder.mp4";
    std::filesystem::create_directories(folderPath);
    const std::string latin1 = temp / "caf\xE9.mp4";
    std::filesystem::copy_file(clip, latin1);
    const ToolsFolder noEncoder(temp / "no-encoder", {{"ffmpeg", ""}});
    const struct {
        const char* name;
        std::string cli, file;
        int code;
        std::string says;
    } cases[] = {
        {"a missing file", BinFolder() + "/vidorra-cli", temp / "gone.mp4", 4, "gone.mp4\n  does not exist"},
        {"a folder", BinFolder() + "/vidorra-cli", folderPath, 4, "is a folder, not a video file"},
        {"a path too long", BinFolder() + "/vidorra-cli", "/" + std::string(5000, 'a') + ".mp4", 4, "has a path too long for this system"},
        {"the encoder missing", noEncoder.Cli(), clip, 1,
         "The tool programs Vidorra drives are missing beside vidorra-cli in " + noEncoder.folder + ": ffmpeg."},
        {"a file without video", BinFolder() + "/vidorra-cli", temp / "none.ini", 4, "is not a video file (it holds text)"},
        {"a Latin-1 name", BinFolder() + "/vidorra-cli", latin1, 0, "  videoWidth 320"},
    };
    WriteFileBytes(temp / "none.ini", "not a video");
    for (const auto& c : cases) {
        CliCall call(c.cli, {"info", c.file});
        const CliOutcome outcome = RunCli(call);
        EXPECT_EQ(outcome.code, c.code) << c.name << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.name << ": " << outcome.output;
    }
    // A settings "file" that is a FIFO is neither read nor waited for.
    ASSERT_EQ(::mkfifo((temp / "fifo.ini").c_str(), 0600), 0);
    CliCall call(BinFolder() + "/vidorra-cli", {"info", clip, "--settings", temp / "fifo.ini"});
    call.limit = std::chrono::seconds(20);
    const CliOutcome outcome = RunCli(call);
    EXPECT_EQ(outcome.code, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("fifo.ini is not a regular file; the default settings are used."), std::string::npos) << outcome.output;
}

// Under a tight limit of descriptors every run ends, with a disc or with a reason, never a
// crash or a hang, and leaves nothing behind.
TEST_F(CliRun, TightDescriptorLimitsEndCleanly) {
    AdoptOrphans();
    const std::string run = temp / "run";
    std::filesystem::create_directories(run);
    for (int limit : {7, 9, 10, 11, 12, 13, 16, 64}) {
        const std::string limitedWork = temp / ("work" + std::to_string(limit));
        CliCall call("/usr/bin/prlimit", {"--nofile=" + std::to_string(limit), BinFolder() + "/vidorra-cli", "compile", clip, "--no-burn",
                                          "--folder", limitedWork});
        call.environment = {"XDG_RUNTIME_DIR=" + run};
        call.limit = std::chrono::seconds(60);
        const CliOutcome outcome = RunCli(call);
        ASSERT_TRUE(outcome.ended) << limit << ": " << outcome.output;
        EXPECT_EQ(outcome.signal, 0) << limit << ": " << outcome.output;
        EXPECT_EQ(outcome.output.find("malloc"), std::string::npos) << limit << ": " << outcome.output;
        if (outcome.code == 0) {
            EXPECT_EQ(ReadDvd(limitedWork).chapterSeconds.size(), 1u) << limit;
        } else {
            EXPECT_TRUE(outcome.code == 1 || outcome.code == 4) << limit << ": " << outcome.output;
            EXPECT_TRUE(outcome.output.find("failed") != std::string::npos || outcome.output.find("could not") != std::string::npos)
                << limit << ": " << outcome.output;
            EXPECT_FALSE(Has(limitedWork)) << limit;
        }
        EXPECT_TRUE(NoChildLeft(std::chrono::seconds(5))) << limit;
        EXPECT_TRUE(std::filesystem::is_empty(run)) << limit;
    }
    // With room enough, the same run makes the disc.
    EXPECT_TRUE(Has(temp / "work64/VIDEO_TS/VIDEO_TS.IFO"));
}

// vidorra-cli killed outright in the middle of a compilation leaves no tool running; the
// next run clears away the pipe folder it left.
TEST_F(CliRun, KilledOutrightLeavesNoToolRunning) {
    AdoptOrphans();
    const std::string run = temp / "run";
    std::filesystem::create_directories(run);
    const std::string longClip = temp / "long.mp4";
    ASSERT_TRUE(MakeClip(longClip, {320, 240, "25", 60}));
    // Two videos: once the first stream breaks off, the authoring tool goes on to open the
    // second, and with nobody left to open its other end it would wait there for ever.
    CliCall call(BinFolder() + "/vidorra-cli", {"compile", longClip, longClip, "--no-burn", "--folder", work});
    call.environment = {"XDG_RUNTIME_DIR=" + run};
    // Once the encoder and the authoring tool are both well under way.
    // (Progress lines come in steps of 10 %, and a busy machine may skip one.)
    call.interruptWhen = [](const std::string& output) {
        for (const char* step : {"Encoding: 10%", "Encoding: 20%", "Encoding: 30%", "Encoding: 40%"})
            if (output.find(step) != std::string::npos) return true;
        return false;
    };
    call.limit = std::chrono::seconds(30);
    call.signal = SIGKILL;
    const CliOutcome outcome = RunCli(call);
    ASSERT_TRUE(outcome.ended) << outcome.output;
    EXPECT_EQ(outcome.signal, SIGKILL);
    EXPECT_TRUE(NoChildLeft(std::chrono::seconds(5))) << ChildPids().size() << " processes left";
    EXPECT_FALSE(std::filesystem::is_empty(run)) << "the killed run could not remove its pipe folder";

    CliCall next(BinFolder() + "/vidorra-cli", {"info", clip});
    next.environment = {"XDG_RUNTIME_DIR=" + run};
    EXPECT_EQ(RunCli(next).code, 0);
    EXPECT_TRUE(std::filesystem::is_empty(run));
}

}  // namespace

namespace {

// The command line as people and scripts expect it: each command's help with this user's
// defaults, "=" values, "--", extra arguments, settings files, and a plan with --dry-run.
TEST_F(CliRun, ConventionsAndDryRuns) {
    const std::string settings = temp / "settings.ini";
    WriteFileBytes(settings, "[Format]\nvideoFormat=1\nscreenFormat=7\n[Encoding]\nworkingFolder=" + temp / "base" + "\n");
    const std::string odd = temp / "--odd.mp4";
    std::filesystem::copy_file(clip, odd);
    const std::string bad = temp / "bad.avi";
    WriteFileBytes(bad, std::string(3000, 'x'));
    drives.Add("a-blank", "9,0,0", "DVD-R", "empty", 2298496);
    drives.Add("b-written", "9,1,0", "DVD-R", "complete", 2298496, "data");
    std::filesystem::create_directories(temp / "taken");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string says;
    } cases[] = {
        {{"--version"}, 0, "vidorra-cli 1.0."},
        {{"compile", "--help"}, 0, "[now: auto]"},
        {{"help", "burn"}, 0, "Usage: vidorra-cli burn [options] FOLDER"},
        {{"compile", "--help", "--settings", settings},
         0,
         "--tv auto|pal|ntsc         TV standard (auto: the first video decides) [now: pal]"},
        {{"compile", "--settings", settings, "--no-burn", "--dry-run", clip}, 0, "screenFormat=7 is not 0, 1 or 2; automatic is used."},
        {{"compile", "--settings", temp / "missing.ini", clip}, 2, "the settings file " + temp / "missing.ini" + " does not exist"},
        {{"compile", "--tv=ntsc", "--no-burn", "--dry-run", clip}, 0, "TV standard  NTSC\n"},
        {{"compile", "--tv", "--no-burn", clip}, 2, "bad value for --tv: '--no-burn'"},
        {{"info", "--tv=pal", clip}, 2, "info takes no --tv"},
        {{"info", "--json=yes", clip}, 2, "--json takes no value"},
        {{"info", "--", odd}, 0, "--odd.mp4"},
        {{"burn", clip, clip}, 2, "burn takes one folder; extra argument: "},
        {{"drives", "extra"}, 2, "drives takes no file; extra argument: "},
        {{"compile", "--no-burn", "--dry-run", bad, clip}, 4, "bad.avi: is not a video file (it holds text)."},
        {{"compile", "--burner", "1", "--dry-run", clip}, 3, "Insert DVD disk. Please insert a DVD disk."},
        {{"compile", "--no-burn", "--folder", temp / "taken", "--dry-run", clip}, 5, "exists; pass --replace to delete it first."},
        {{"compile", "--burner", "0", "--label", "TRIP", "--dry-run", clip},
         0,
         "Burner       0: VIDORRA  Virtual DVD-R, DVD-R, blank, 4.71 GB"},
    };
    for (const auto& c : cases) {
        const CliOutcome outcome = RunCli(CliCall(BinFolder() + "/vidorra-cli", c.args));
        EXPECT_EQ(outcome.code, c.code) << testing::PrintToString(c.args) << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << testing::PrintToString(c.args) << "\n" << outcome.output;
    }
    // Dry runs make nothing, and without a settings file the clip decides: 25 fps is PAL.
    EXPECT_FALSE(Has(temp / "base"));
    const CliOutcome plan = RunCli(CliCall(BinFolder() + "/vidorra-cli", {"compile", "--iso", temp / "x.iso", "--dry-run", clip}));
    EXPECT_NE(plan.output.find("TV standard  PAL (automatic, from the first video)"), std::string::npos) << plan.output;
    EXPECT_NE(plan.output.find("Label        clip one"), std::string::npos) << "the default label is the video's name";
}

// --iso writes the disc image without any drive; the image is what a player reads.
TEST_F(CliRun, ImagesWithoutADrive) {
    const std::string iso = temp / "trip.iso";
    EXPECT_EQ(Cli("compile " + Q(clip) + " --folder " + Q(work) + " --iso " + Q(iso)), 0) << testing::PrintToString(all);
    DvdLayout dvd = ReadDvd(iso);
    EXPECT_EQ(dvd.titles, 1) << dvd.output;
    EXPECT_EQ(ReadFileBytes(iso).substr(16 * 2048 + 40, 32), "clip one" + std::string(24, ' '));
    EXPECT_FALSE(Has(work)) << "removed after the image, as the settings say";
    EXPECT_FALSE(Has(iso + ".part"));
    EXPECT_TRUE(Said("Done in "));
    // An existing image is kept unless --replace; a folder made earlier gives its image too.
    const std::string folder = temp / "made earlier";
    ASSERT_TRUE(MakeDvdFolder(folder, 1));
    EXPECT_EQ(Cli("burn " + Q(folder) + " --iso " + Q(iso)), 5);
    EXPECT_TRUE(Said("The image file " + iso + " exists; pass --replace to overwrite it."));
    EXPECT_EQ(Cli("burn " + Q(folder) + " --iso " + Q(iso) + " --replace"), 0);
    EXPECT_EQ(ReadFileBytes(iso).substr(16 * 2048 + 40, 32), "made earlier" + std::string(20, ' '));
    EXPECT_TRUE(Has(folder + "/VIDEO_TS/VIDEO_TS.IFO")) << "a folder given to burn is kept";
}

// What the user can do about a problem, said where it arises.
TEST_F(CliRun, ReasonsANewUserCanActOn) {
    // No burner at all: say how to make a folder or an image instead, and how to get access.
    EXPECT_EQ(Cli("compile " + Q(clip) + " --folder " + Q(work)), 3);
    EXPECT_TRUE(Said("No burner found. Use --no-burn to make only the DVD-Video folder, or --iso FILE to write a disc image."));
    EXPECT_EQ(Cli("drives"), 0);
    EXPECT_TRUE(Said("add yourself to the group of the"));
    // A drive file the recorder cannot use is named, with why.
    WriteFileBytes(drives.folder + "/broken.ini", "address=nine\nmedia=DVD-R\nsectors=10\nimage=/tmp/x.iso\n");
    EXPECT_EQ(Cli("drives"), 0);
    EXPECT_TRUE(Said("broken.ini skipped: address is not three numbers with commas: 'nine'"));
    // Too small a disc: both sizes.
    const std::string folder = temp / "dvd";
    ASSERT_TRUE(MakeDvdFolder(folder, 1));
    drives.Add("small", "9,0,0", "DVD-R", "empty", 10);
    EXPECT_EQ(Cli("burn " + Q(folder)), 3);
    EXPECT_TRUE(Said(" to write, 20 kB on the disc)"));
    // Blank: asks (here nobody can answer: refused), or goes ahead with --erase.
    drives.Add("small", "9,0,0", "DVD-RW", "complete", 2297888, "old data");
    EXPECT_EQ(Cli("blank"), 3);
    EXPECT_TRUE(Said("Pass --erase to agree."));
    EXPECT_EQ(drives.Status("small"), "complete");
    EXPECT_EQ(Cli("blank --erase"), 0) << testing::PrintToString(all);
    EXPECT_EQ(drives.Status("small"), "empty");
    EXPECT_EQ(Cli("blank"), 0);
    EXPECT_TRUE(Said("is blank already."));
}

// A video the encoder ends well short of its probed length is a warning in the summary:
// here the encoder is handed a 1-second clip in place of the 4-second one it was asked for.
TEST_F(CliRun, AShortEncodeIsReported) {
    const std::string longer = temp / "four.mp4";
    ASSERT_TRUE(MakeClip(longer, {320, 240, "25", 4}));
    // In its conversion mode the stand-in swaps the input that follows -i, then does `after`.
    auto swapping = [](const std::string& input, const std::string& after) {
        return "[ $# -eq 2 ] && REAL \"$@\"\nn=$#; prev=; for a in \"$@\"; do\n  if [ \"$prev\" = -i ]; then set -- \"$@\" '" + input +
               "'; else set -- \"$@\" \"$a\"; fi\n  prev=$a\ndone\nshift $n\n" + after;
    };
    const ToolsFolder tools(temp / "tools", {{"ffmpeg", swapping(clip, "REAL \"$@\"")}});
    const CliOutcome outcome = RunCli(CliCall(tools.Cli(), {"compile", "--no-burn", "--folder", work, longer}));
    EXPECT_EQ(outcome.code, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("warning: four.mp4 encoded 1."), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find(" s of its 4.0 s."), std::string::npos) << outcome.output;

    // The encoder's last word is wrong (it claims 0.1 s, then ends well): the summary says
    // what reached the disc, from the title's cells.
    const std::string two = temp / "two.mp4";
    ASSERT_TRUE(MakeClip(two, {320, 240, "25", 2}));
    const ToolsFolder liar(
        temp / "liar",
        {{"ffmpeg", swapping(two, "'" + BinFolder() + "/ffmpeg' \"$@\"\necho 'frame=1 time=00:00:00.10 bitrate=1'\nexit 0")}});
    const CliOutcome lied = RunCli(CliCall(liar.Cli(), {"compile", "--no-burn", "--folder", temp / "liar-work", longer}));
    EXPECT_EQ(lied.code, 0) << lied.output;
    EXPECT_NE(lied.output.find("warning: four.mp4 encoded 2.0 s of its 4.0 s."), std::string::npos) << lied.output;
}

// --json: documents for info and drives, one object a line for a compilation; every line
// parses, in the order plan, progress and messages, result.
TEST_F(CliRun, JsonForPrograms) {
    drives.Add("r", "9,0,0", "DVD-R", "empty", 2298496);
    std::vector<std::string> lines;
    EXPECT_EQ(Cli("compile --json --no-eject --folder " + Q(work) + " " + Q(clip), &lines), 0);
    std::vector<std::string> types;
    nlohmann::json result;
    for (const std::string& line : lines) {
        const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(object.is_discarded()) << line;
        types.push_back(object["type"]);
        if (object["type"] == "plan") {
            EXPECT_EQ(object["tv"], "PAL");
            EXPECT_EQ(object["files"].size(), 1u);
            EXPECT_EQ(object["target"], "disc");
        }
        if (object["type"] == "result") result = object;
    }
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), "plan");
    EXPECT_EQ(types.back(), "result");
    EXPECT_NE(std::find(types.begin(), types.end(), "progress"), types.end());
    EXPECT_EQ(result["status"], 0);
    EXPECT_TRUE(result["ok"]);
    EXPECT_GT(result["discBytes"].get<uint64_t>(), 0u);
    EXPECT_EQ(Cli("drives --json", &lines), 0);
    std::string document;
    for (const std::string& line : lines) document += line + "\n";
    const nlohmann::json drivesDoc = nlohmann::json::parse(document);
    ASSERT_EQ(drivesDoc["burners"].size(), 1u);
    EXPECT_EQ(drivesDoc["burners"][0]["speeds"], nlohmann::json::array({4, 8, 16}));
    EXPECT_EQ(drivesDoc["burners"][0]["disc"]["type"], "DVD-R");
    EXPECT_EQ(drivesDoc["burners"][0]["disc"]["blank"], false) << "the disc was just burned";
    EXPECT_EQ(Cli("info --json " + Q(clip) + " " + Q(temp / "gone.mp4"), &lines), 4);
    document.clear();
    for (const std::string& line : lines) document += line + "\n";
    const nlohmann::json info = nlohmann::json::parse(document);
    ASSERT_EQ(info["files"].size(), 2u);
    EXPECT_EQ(info["files"][0]["width"], 320);
    EXPECT_TRUE(info["files"][0]["problem"].is_null());
    EXPECT_EQ(info["files"][1]["problem"], "does not exist");
}

}  // namespace

namespace {

// What a disc can hold is decided before any encode, and the dry run says what the real run
// does: more movies than a title holds, and more hours than a decent picture allows, are
// refused with the limit named; a long list gets the half-width frame.
TEST_F(CliRun, DiscLimitsAreDecidedBeforeAnyEncode) {
    const std::string threeHours = temp / "three hours.mp4", fiveHours = temp / "five hours.mp4";
    for (const auto& [path, seconds] : {std::pair{threeHours, 10800}, std::pair{fiveHours, 18000}}) {
        ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i color=black:s=64x64:r=1:d=" + std::to_string(seconds) +
                               " -c:v libx264 -preset ultrafast '" + path + "'")
                                  .c_str()),
                  0);
    }
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += " " + Q(clip);
    const struct {
        const char* name;
        std::string files;
        int code;
        std::string says;
    } cases[] = {
        {"100 movies", hundred, 1, "There are 100 videos, and a DVD's title holds at most 99: put the others on another disc."},
        {"five hours", " " + Q(fiveHours), 1,
         "The videos are too long for one DVD (5:00:00 in all): at most 4:51:43 fit at a decent quality."},
    };
    for (const auto& c : cases) {
        for (const std::string mode : {" --dry-run", ""}) {
            all.clear();
            const auto started = std::chrono::steady_clock::now();
            EXPECT_EQ(Cli("compile --no-burn --folder " + Q(temp / "refused") + mode + c.files), c.code) << c.name << mode;
            EXPECT_TRUE(Said(c.says)) << c.name << mode;
            EXPECT_FALSE(std::filesystem::exists(temp / "refused")) << c.name << mode;
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << c.name << mode << ": nothing encoded";
        }
    }
    all.clear();
    EXPECT_EQ(Cli("compile --no-burn --tv pal --format 16:9 --dry-run " + Q(threeHours)), 0);
    EXPECT_TRUE(Said("Screen       4:3 (the half-width frame is 4:3 only)"));
    EXPECT_TRUE(Said("352x576 frame (half the width, so that the length fits)"));
}

}  // namespace

namespace {

// A runtime folder that is a file (or gone) is passed over: the pipes go to the temporary folder.
TEST_F(CliRun, PipesFindAFolderWhateverXdgRuntimeDirSays) {
    WriteFileBytes(temp / "runtime-file", "not a folder");
    int index = 0;
    for (const std::string& runtime : {temp / "runtime-file", temp / "gone", std::string("relative")}) {
        CliCall call(BinFolder() + "/vidorra-cli", {"compile", "--no-burn", "--folder", temp / ("out" + std::to_string(index++)), clip});
        call.environment = {"XDG_RUNTIME_DIR=" + runtime};
        const CliOutcome outcome = RunCli(call);
        EXPECT_EQ(outcome.code, 0) << runtime << ": " << outcome.output;
        EXPECT_EQ(outcome.output.find("No private folder"), std::string::npos) << runtime;
    }
    EXPECT_EQ(ReadFileBytes(temp / "runtime-file"), "not a folder");
}

}  // namespace

namespace {

// A pipe given as a video is refused at once: a probe would wait for a writer for a minute,
// or eat the stream the encode needs.
TEST_F(CliRun, APipeIsNoVideoFile) {
    const std::string fifo = temp / "stream.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Cli("compile --no-burn --dry-run " + Q(fifo)), 4);
    EXPECT_TRUE(Said("stream.mp4: is not a file but a pipe or a device: save the video as a file first."));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // The encoder tool refuses it on its own too, without opening it.
    SVCommandLineProcess probe;
    probe.commandLine =
        platform::QuoteArgument(platform::Widen(BinFolder() + "/ffmpeg")) + L" -i " + platform::QuoteArgument(platform::Widen(fifo));
    const auto lines = probe.Run();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[sorvane info]problem=is not a file but a pipe or a device"), lines.end());
}

}  // namespace

namespace {

// An image never costs what was there: it never writes over a video, the settings or the folder
// it is made from, never touches a ".part" file of the user's or a link's target, and is
// checked whole before it takes its name. A folder reached through a link, or VIDEO_TS itself,
// is burned as the folder it is.
TEST_F(CliRun, ImagesNeverCostWhatWasThere) {
    const std::string dvd = temp / "holiday";
    ASSERT_TRUE(MakeDvdFolder(dvd, 1));
    const std::string settings = temp / "settings.ini";
    WriteFileBytes(settings, "[Format]\n");
    std::filesystem::create_hard_link(clip, temp / "same clip.mp4");
    WriteFileBytes(temp / "out.iso.part", "mine");
    WriteFileBytes(temp / "precious", "precious");
    std::filesystem::create_symlink(temp / "precious", temp / "link.iso.part");
    std::filesystem::create_symlink(temp / "precious", temp / "link.iso");
    std::filesystem::create_directory_symlink(dvd, temp / "holiday-link");
    const ToolsFolder lying(temp / "lying", {{"mkisofs",
                                              "case \"$*\" in *-print-size*) REAL \"$@\";; esac\n"
                                              "while [ \"$1\" != -o ]; do shift; done\nhead -c 100000 /dev/zero > \"$2\"\nexit 0"}});
    const struct {
        const char* name;
        std::string cli, arguments;
        int code;
        std::string says, image;  // the image made, or none
    } cases[] = {
        {"over the input video", BinFolder() + "/vidorra-cli",
         "compile --no-burn --replace --folder " + Q(temp / "c1") + " --iso " + Q(clip) + " " + Q(clip), 2,
         "would write over what must be kept: it is " + clip, ""},
        {"over a hard link of the input", BinFolder() + "/vidorra-cli",
         "compile --replace --folder " + Q(temp / "c2") + " --iso " + Q(temp / "same clip.mp4") + " " + Q(clip), 2,
         "would write over what must be kept", ""},
        {"over the settings", BinFolder() + "/vidorra-cli",
         "burn --replace --settings " + Q(settings) + " --iso " + Q(settings) + " " + Q(dvd), 2, "it is " + settings, ""},
        {"into the folder burned", BinFolder() + "/vidorra-cli", "burn --replace --iso " + Q(dvd + "/VIDEO_TS/VIDEO_TS.IFO") + " " + Q(dvd),
         2, "it lies in " + dvd, ""},
        {"beside a .part file of the user's", BinFolder() + "/vidorra-cli", "burn --iso " + Q(temp / "out.iso") + " " + Q(dvd), 0,
         "Disc image written", temp / "out.iso"},
        {"over a link, replacing the link", BinFolder() + "/vidorra-cli", "burn --replace --iso " + Q(temp / "link.iso") + " " + Q(dvd), 0,
         "Disc image written", temp / "link.iso"},
        {"a folder through a link", BinFolder() + "/vidorra-cli", "burn --iso " + Q(temp / "via-link.iso") + " " + Q(temp / "holiday-link"),
         0, "Disc image written", temp / "via-link.iso"},
        {"VIDEO_TS itself", BinFolder() + "/vidorra-cli", "burn --iso " + Q(temp / "ts.iso") + " " + Q(dvd + "/VIDEO_TS"), 0,
         "Disc image written", temp / "ts.iso"},
        {"an image maker that lies", lying.Cli(), "burn --iso " + Q(temp / "lie.iso") + " " + Q(dvd), 1,
         "reported success, but the image is not whole", ""},
    };
    for (const auto& c : cases) {
        CliCall call(c.cli, {});
        for (const std::wstring& argument : platform::SplitCommandLine(platform::Widen(c.arguments)))
            call.args.push_back(platform::Narrow(argument));
        const CliOutcome outcome = RunCli(call);
        EXPECT_EQ(outcome.code, c.code) << c.name << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.name << ": " << outcome.output;
        if (!c.image.empty()) {
            EXPECT_EQ(ShellOutput("lsdvd '" + c.image + "' 2>&1 | grep -c '^Title: 01'"), "1\n") << c.name;
        }
    }
    EXPECT_EQ(ReadFileBytes(clip).substr(0, 4), ReadFileBytes(temp / "same clip.mp4").substr(0, 4));
    EXPECT_NE(ReadFileBytes(clip).find("ftyp"), std::string::npos) << "the video is untouched";
    EXPECT_TRUE(ReadFileBytes(settings) == "[Format]\n") << "the settings are untouched";
    EXPECT_EQ(ReadFileBytes(temp / "out.iso.part"), "mine");
    EXPECT_EQ(ReadFileBytes(temp / "precious"), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "link.iso.part"));
    EXPECT_FALSE(std::filesystem::is_symlink(temp / "link.iso")) << "the link itself was replaced";
    EXPECT_TRUE(std::filesystem::exists(dvd + "/VIDEO_TS/VIDEO_TS.IFO")) << "the folder is kept after a lying image maker";
    EXPECT_FALSE(std::filesystem::exists(temp / "lie.iso"));
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.size() > 5 && name[0] == '.' && name.substr(name.size() - 5) == ".part") << "left behind: " << name;
    }
}

}  // namespace

namespace {

// What is said matches what happened: a label the image maker would refuse is made valid
// before any work and the change said; a folder that could not be made is not "removed".
TEST_F(CliRun, MessagesMatchWhatHappened) {
    const std::string dvd = temp / "dvd";
    ASSERT_TRUE(MakeDvdFolder(dvd, 1));
    all.clear();
    EXPECT_EQ(Cli("burn --iso " + Q(temp / "label.iso") +
                  " --label \"\xC3\x89T\xC3\x89 \xC3\x80 LA PLAGE TR\xC3\x88S TR\xC3\x88S LOIN OK\" " + Q(dvd)),
              0);
    EXPECT_TRUE(Said("became \"ETE A LA PLAGE TRES TRES LOIN OK\""));
    EXPECT_NE(ShellOutput("isoinfo -d -i '" + temp / "label.iso" + "'").find("Volume id: ETE A LA PLAGE TRES TRES LOIN OK\n"),
              std::string::npos);
    all.clear();
    WriteFileBytes(temp / "a file", "");
    EXPECT_EQ(Cli("compile --no-burn --folder " + Q(temp / "a file/disc") + " " + Q(clip)), 1);
    EXPECT_TRUE(Said("could not be created"));
    EXPECT_FALSE(Said("was removed")) << "a folder that never existed";
}

}  // namespace

namespace {

// A full disk is said before any encode, naming what is needed and what is free.
TEST_F(CliRun, AFullDiskIsSaidBeforeTheWork) {
    SmallDisk small(temp / "small", "2m");
    if (!small.mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string five = temp / "five.mp4";
    ASSERT_TRUE(MakeClip(five, {320, 240, "25", 5}));
    all.clear();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Cli("compile --no-burn --folder " + Q(small.path + "/disc") + " " + Q(five)), 1);
    EXPECT_TRUE(Said("There is not enough free space for the DVD folder in " + small.path + "/disc: it needs about"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "nothing was encoded";
    EXPECT_FALSE(std::filesystem::exists(small.path + "/disc"));
    all.clear();
    EXPECT_EQ(Cli("compile --folder " + Q(temp / "disc") + " --iso " + Q(small.path + "/disc.iso") + " " + Q(five)), 1);
    EXPECT_TRUE(Said("There is not enough free space for the disc image in " + small.path + "/disc.iso"));
    EXPECT_FALSE(std::filesystem::exists(temp / "disc"));
}

}  // namespace

namespace {

// A tool that cannot work (its real program gone) or does not answer is said before the work.
TEST_F(CliRun, ToolsThatCannotWorkAreSaidFirst) {
    const ToolsFolder gone(temp / "gone", {{"ffmpeg",
                                            "case \"$1\" in -version) echo 'ffmpeg: ffmpeg is not installed'; exit 127;; esac\n"
                                            "REAL \"$@\""}});
    const ToolsFolder hung(temp / "hung", {{"mkisofs", "case \"$1\" in -version) sleep 60;; esac\nREAL \"$@\""}});
    const struct {
        const char* name;
        std::string cli;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {"the real encoder gone",
         gone.Cli(),
         {"compile", "--no-burn", "--folder", temp / "w1", clip},
         "The tool program ffmpeg cannot work: ffmpeg: ffmpeg is not installed."},
        {"the image maker hangs",
         hung.Cli(),
         {"compile", "--folder", temp / "w2", "--iso", temp / "x.iso", clip},
         "The tool program mkisofs does not answer (nothing within 10 s)."},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const CliOutcome outcome = RunCli(CliCall(c.cli, c.args));
        EXPECT_EQ(outcome.code, 1) << c.name << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.name << ": " << outcome.output;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(temp / "w1") || std::filesystem::exists(temp / "w2")) << c.name << ": nothing encoded";
    }
    EXPECT_TRUE(NoChildLeft(std::chrono::seconds(5))) << "the hung tool was ended";
}

}  // namespace

namespace {

// Tool lines that come faster than they are shown wait in a bounded queue: the rest is
// counted in one line, and nothing else (progress, the end) is ever left out.
TEST(CliEventsQueue, AFloodIsBounded) {
    CliEvents events;
    for (size_t i = 0; i < CliEvents::kMostQueuedLines + 500; ++i) events.Post({CliEventKind::encodeLine, 0, 0, L"line"});
    events.Post({CliEventKind::encodeFinished, 1, 0, L"Success"});
    size_t lines = 0;
    CliEvent event;
    std::vector<CliEvent> others;
    while (events.Wait(event, std::chrono::milliseconds(10))) {
        if (event.text == L"line") {
            ++lines;
        } else {
            others.push_back(event);
        }
    }
    EXPECT_EQ(lines, CliEvents::kMostQueuedLines);
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].text, L"[500 lines of tool output were left out: they came faster than they could be shown.]");
    EXPECT_EQ(others[1].kind, CliEventKind::encodeFinished);
}

}  // namespace

namespace {

// Too small a memory limit is said as such, never as a file that is no video.
TEST_F(CliRun, TooLittleMemoryIsSaidAsSuch) {
    const std::string output = ShellOutput("ulimit -v 100000; '" + BinFolder() + "/vidorra-cli' info " + Q(clip));
    EXPECT_NE(output.find("not enough memory for the encoder"), std::string::npos) << output;
    EXPECT_EQ(output.find("is not a video file"), std::string::npos) << output;
}

}  // namespace
