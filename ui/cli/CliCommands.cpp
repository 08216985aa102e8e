#include "ui/cli/CliCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/SpaceCheck.h"
#include "app/ToolCheck.h"
#include "authoring/ProbeProblem.h"
#include "authoring/SVMkisofsSizeCommand.h"
#include "authoring/TitleCells.h"
#include "burning/ImageCheck.h"
#include "burning/SpeedChoice.h"
#include "platform/ChildProcess.h"
#include "platform/ExecutablePath.h"
#include "platform/NumberText.h"
#include "platform/StallWatch.h"
#include "platform/TextCodec.h"
#include "process/ChildOutput.h"
#include "settings/PathHelpers.h"
#include "ui/LogHeader.h"
#include "ui/cli/CliBurn.h"
#include "ui/cli/CliEvents.h"

namespace cli {
namespace {

using std::chrono::milliseconds;
using JsonValue = nlohmann::ordered_json;

std::string N(const std::wstring& text) { return platform::Narrow(text); }

int Cancelled(Context& c) {
    c.out.Error("Cancelled.");
    return kCancelled;
}

// The tools a run of the command needs, beside the executable.
bool ToolsPresent(Context& c, const std::vector<std::string>& names) {
    const std::vector<std::string> missing = MissingTools(platform::ExecutableFolder(), names);
    if (missing.empty()) {
        // There, but able to work? A missing real program or a tool that hangs is said now,
        // not after the encode.
        const std::wstring why = WhyToolsCannotWork(platform::ExecutableFolder(), names);
        if (!why.empty()) c.out.Error(N(why));
        return why.empty();
    }
    std::string list;
    for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + name;
    c.out.Error("The tool programs Vidorra drives are missing beside vidorra-cli in " + N(platform::ExecutableFolder()) + ": " + list +
                ". They are built with it (scripts/build) and must stay in its folder.");
    return false;
}

// Which movie the encoded seconds lie in: item (1-based) and its name.
void CurrentItem(Vidorra& v, double seconds, int& item, std::string& name) {
    double end = 0;
    item = v.MovieCount();
    for (int i = 0; i < v.MovieCount(); ++i) {
        end += v.GetMovie(i).duration;
        if (seconds < end) {
            item = i + 1;
            break;
        }
    }
    name = item > 0 ? N(FileNameOf(v.GetMovieFileName(item - 1))) : "";
}

// Waits for the end of the compilation, showing progress and passing the encoders' lines on.
CliEvent AwaitEncoding(Context& c, double totalSeconds) {
    bool cancelSent = false;
    for (;;) {
        if (c.Stopping() && !cancelSent) {
            c.vidorra.Cancel();
            cancelSent = true;
        }
        CliEvent event;
        if (!c.events.Wait(event, milliseconds(100))) continue;
        switch (event.kind) {
            case CliEventKind::encodeProgress:
                if (totalSeconds > 0) {
                    int item = 0;
                    std::string name;
                    CurrentItem(c.vidorra, event.seconds, item, name);
                    c.out.Progress(event.seconds / totalSeconds, item, c.vidorra.MovieCount(), name);
                }
                break;
            case CliEventKind::encodeLine:
                c.vidorra.Log(event.text);
                c.out.ToolLine(N(event.text));
                break;
            case CliEventKind::encodeFinished:
            case CliEventKind::encodeCancelled:
                return event;
            default:
                break;
        }
    }
}

// The burner the settings name, or why there is none; after a scan.
const SVBurner* ChosenBurner(Context& c, std::string& why) {
    const SVBurner* burner = c.vidorra.BurnerAt(c.vidorra.settings.burnerIndex);
    if (!burner) why = NoBurnerReason(c);
    return burner;
}

// The recorder pads vendor and product names with blanks.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string DiscText(const SVMedia& media) {
    if (!media.discPresent && !media.blank) return "no disc";
    return media.mediaType + (media.blank ? ", blank" : ", holds data") + (media.erasable ? ", erasable" : "") + ", " +
           SizeText(static_cast<uint64_t>(std::max<int64_t>(0, media.physicalSize)));
}

// Deletes the working folder through the program's one guard; says why when it is kept.
bool RemoveFolder(Context& c, const std::wstring& folder) {
    c.vidorra.SetWorkingFolder(folder);
    const FolderRemoval removal = c.vidorra.RemoveWorkingFolder();
    if (!removal.removed) {
        c.out.Error(N(removal.reason));
        c.vidorra.Log(removal.reason);
    }
    return removal.removed;
}

// A private file beside the image, made by us alone (never an existing file, never through a
// link): the image is written there and renamed once it is whole. Empty when none can be made.
std::string MakePartialImage(const std::wstring& iso) {
    const std::string absolute = N(AbsolutePathOf(iso));
    const size_t slash = absolute.rfind('/');
    std::string pattern = absolute.substr(0, slash + 1) + "." + absolute.substr(slash + 1) + ".XXXXXX.part";
    const int fd = ::mkstemps(pattern.data(), 5);
    if (fd < 0) return "";
    // As a file the user makes: readable by others unless the umask says otherwise.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return pattern;
}

// kUsage, after saying why, when the image (if one is asked for) would write over one of the
// videos, the settings, the log, or a file of the folder it is made from; else kOk.
int ImageTargetStatus(Context& c, const std::wstring& folder) {
    if (!c.options.iso) return kOk;
    const std::wstring& iso = *c.options.iso;
    std::vector<std::wstring> keep = c.vidorra.KeptPaths();
    if (c.options.settingsFile) keep.push_back(*c.options.settingsFile);
    std::wstring why = WhyFileIsKept(iso, keep);
    if (why.empty() && LiesWithin(iso, folder)) why = L"it lies in " + folder;
    if (why.empty()) return kOk;
    c.out.Error("The image file " + N(iso) + " would write over what must be kept: " + N(why) + ". Choose another name.");
    return kUsage;
}

// Writes the folder's image to the file: into a private neighbour first, checked and renamed
// once complete, so a failed, stopped or lying run never leaves a wrong image under the name
// asked for, nor costs a file that was there.
int WriteImage(Context& c, const std::wstring& folder, const std::wstring& iso, uint64_t& bytes) {
    const std::string partialPath = MakePartialImage(iso);
    if (partialPath.empty()) {
        c.out.Error("The image cannot be written beside " + N(iso) + ": " + std::strerror(errno) + ".");
        return kJobFailed;
    }
    const std::wstring partial = platform::Widen(partialPath);
    platform::ChildProcess child;
    const std::wstring command =
        SVCDRecord::ImageCommand(platform::ExecutableFolder(), c.vidorra.discLabel, N(partial), AbsolutePathOf(folder));
    if (!child.Start(command, L"")) {
        ::unlink(partialPath.c_str());
        c.out.Error("The image maker could not be started.");
        return kJobFailed;
    }
    c.out.StageStart("image");
    std::string last;
    platform::WaitLimits limits;
    // Alive, silent and its image not growing: stuck, and stopped (the pump ends its group).
    platform::StallWatch watch(c.imageStallLimit);
    int64_t lines = 0;
    bool stalled = false;
    limits.stopWhen = [&] {
        struct stat grown {};
        const int64_t size = ::stat(partialPath.c_str(), &grown) == 0 ? static_cast<int64_t>(grown.st_size) : 0;
        stalled = watch.Stalled(size + lines);
        return c.Stopping() || stalled;
    };
    PumpChildLines(
        child, limits, 4096,
        [&](const std::string& line) {
            ++lines;
            c.vidorra.Log(L"[mkfs] " + platform::Widen(line));
            const size_t done = line.find("% done");
            if (done != std::string::npos) {
                c.out.Progress(platform::ReadDecimal(line) / 100.0);
            } else {
                c.out.ToolLine("[mkfs] " + line);
                last = line;
            }
        },
        true);
    const platform::ChildExit exit = child.Exit();
    if (c.Stopping() || stalled || exit.code != 0) {
        ::unlink(N(partial).c_str());
        if (c.Stopping()) return Cancelled(c);
        if (stalled) {
            c.out.Error("The image maker made no progress for " + std::to_string(watch.LimitSeconds()) +
                        " s and was stopped. The folder is kept.");
            return kJobFailed;
        }
        c.out.Error("The image could not be written: " + (last.empty() ? "the image maker failed" : last));
        return kJobFailed;
    }
    // The tool's word is not enough: the image must be whole and read as a DVD-Video.
    const int64_t expected = int64_t{SVMkisofsSizeCommand::GetImageSize(platform::ExecutableFolder(), AbsolutePathOf(folder))} * 2048;
    const std::string bad = WhyImageIsBad(partialPath, expected);
    if (!bad.empty()) {
        ::unlink(partialPath.c_str());
        c.out.Error("The image maker reported success, but the image is not whole: " + bad + ". The folder is kept.");
        return kJobFailed;
    }
    if (::rename(N(partial).c_str(), N(iso).c_str()) != 0) {
        c.out.Error("The image could not be named " + N(iso) + ".");
        ::unlink(N(partial).c_str());
        return kJobFailed;
    }
    c.out.StageEnd();
    struct stat info {};
    bytes = ::stat(N(iso).c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    c.out.Info("Disc image written: " + N(iso));
    return kOk;
}

// Burns the folder onto the chosen burner's disc (already checked): erased first when it
// needs it, ejected afterwards when the settings say so.
int BurnOnto(Context& c, BurnJob& job, const SVBurner& burner, const std::wstring& folder) {
    if (!c.options.speed || *c.options.speed == 0) {
        c.vidorra.settings.burnerSpeed = ChooseSpeed(burner.speeds, c.options.speed ? 0 : c.vidorra.settings.burnerSpeed);
    }
    c.vidorra.SetWorkingFolder(folder);
    c.vidorra.Log(L"Burning " + folder + L" on " + platform::Widen(burner.displayName));
    const int status = RunBurnJob(c, job, true);
    if (status == kCancelled) return Cancelled(c);
    if (status != kOk) return status;
    c.out.Info("Burned " + N(folder));
    return kOk;
}

// Probes every file; a file that is no video is said with the reason. kOk or kBadFile.
int AddFiles(Context& c) {
    Vidorra& v = c.vidorra;
    int status = kOk;
    for (const std::wstring& file : c.options.files) {
        v.AddMovie(file);
        if (c.Stopping()) return kCancelled;
        const SVDVDAuthorMovie& movie = v.GetMovie(v.MovieCount() - 1);
        if (ProbeProblemOf(movie) != ProbeProblem::none) {
            c.out.Error(N(file) + ": " + N(ProbeProblemText(movie)) + ".");
            status = kBadFile;
        }
    }
    return status;
}

// The disc the plan names: scanned, chosen, inspected and judged. Status kOk or why not.
int DiscForPlan(Context& c, CliPlan& plan, SVBurner& burner, SVMedia& media) {
    c.vidorra.ScanBurners();
    if (c.Stopping()) return kCancelled;
    std::string why;
    const SVBurner* chosen = ChosenBurner(c, why);
    if (!chosen) {
        plan.burner = "none";
        c.out.Error(why);
        return kDiscProblem;
    }
    burner = *chosen;
    media = c.vidorra.InspectBurner(c.vidorra.settings.burnerIndex);
    if (c.Stopping()) return kCancelled;
    plan.burner = std::to_string(c.vidorra.settings.burnerIndex) + ": " + Trimmed(burner.displayName);
    plan.disc = DiscText(media);
    if (media.physicalSize > 0) plan.capacityBytes = static_cast<uint64_t>(media.physicalSize);
    return kOk;
}

// The first of the statuses that is not kOk.
int FirstProblem(std::initializer_list<int> statuses) {
    for (int status : statuses)
        if (status != kOk) return status;
    return kOk;
}

}  // namespace

std::vector<std::string> MissingTools(const std::wstring& toolFolder, const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (::access((N(toolFolder) + "/" + name).c_str(), X_OK) != 0) missing.push_back(name);
    return missing;
}

int Compile(Context& c) {
    ProgressClock run;
    run.Start();
    Vidorra& v = c.vidorra;
    const bool image = c.options.iso.has_value();
    const bool burn = v.settings.burnEnabled && !image;
    std::vector<std::string> tools = {"ffmpeg", "dvdauthor"};
    if (burn || image) tools.push_back("mkisofs");
    if (burn) tools.push_back("cdrecord");
    if (!ToolsPresent(c, tools)) return kJobFailed;
    WriteStartHeader(v, false);

    v.NewCompilation();
    const int files = AddFiles(c);
    if (files == kCancelled) return Cancelled(c);
    v.SetDiscLabel(c.options.label ? *c.options.label : platform::Widen(LabelFrom(N(BaseNameOf(c.options.files.front())))));
    if (const std::wstring note = v.MakeDiscLabelValid(); !note.empty()) c.out.Warning(N(note));
    // As the wizard does: a folder named after the first video inside the settings' working
    // folder, unless --folder names the folder itself.
    const std::wstring folder = AbsolutePathOf(c.options.workingFolder ? *c.options.workingFolder : v.CompilationFolder());
    CliPlan plan = CompilePlan(v, c.options, folder);
    CliBurnHandler handler(c);
    BurnJob job(v, handler);
    SVBurner burner;
    SVMedia media;
    int disc = kOk;
    if (burn) disc = DiscForPlan(c, plan, burner, media);
    if (disc == kCancelled) return Cancelled(c);
    c.out.Plan(plan);
    // Decided before any encode, as the real run would find it.
    int fits = kOk;
    if (!plan.refusal.empty()) {
        c.out.Error(N(plan.refusal));
        fits = kJobFailed;
    }
    // A disc far too small is said now, not after hours of encoding.
    if (disc == kOk && burn && !(job.Check(media) && job.CheckFits(plan.discBytes, media))) disc = kDiscProblem;
    int exists = kOk;
    if (PathExists(folder) && !c.options.replace) {
        c.out.Error("The working folder " + N(folder) + " exists; pass --replace to delete it first.");
        exists = kFolderExists;
    }
    if (image && PathExists(*c.options.iso) && !c.options.replace) {
        c.out.Error("The image file " + N(*c.options.iso) + " exists; pass --replace to overwrite it.");
        exists = kFolderExists;
    }
    // Whatever the options: never over a video, the settings, the log or the folder made.
    const int target = ImageTargetStatus(c, folder);
    // A full disk is said now, not as a tool's failure after the encode.
    if (const std::wstring why = fits == kOk ? WhyNoRoom(folder, plan.discBytes, image ? *c.options.iso : L"") : L""; !why.empty()) {
        c.out.Error(N(why));
        if (fits == kOk) fits = kJobFailed;
    }
    const int status = FirstProblem({target, files, fits, disc, exists});
    if (c.options.dryRun || status != kOk) return status;

    if (PathExists(folder) && !RemoveFolder(c, folder)) return kFolderExists;
    v.SetWorkingFolder(folder);
    v.Log(L"Compiling " + std::to_wstring(v.MovieCount()) + L" videos into " + folder);
    c.out.StageStart("encoding");
    v.StartCompilation();
    const CliEvent end = AwaitEncoding(c, v.GetTotalDuration());
    // Only a folder that was made can have been removed.
    const bool removed = v.CompilationMadeItsFolder() && !PathExists(folder);
    if (end.kind == CliEventKind::encodeCancelled) {
        Cancelled(c);
        if (removed) c.out.Error("The unfinished folder " + N(folder) + " was removed.");
        return kCancelled;
    }
    if (end.flag == 0) {
        c.out.Error("The compilation failed: " + N(end.text));
        if (removed) c.out.Error("The unfinished folder " + N(folder) + " was removed.");
        return kJobFailed;
    }
    c.out.StageEnd();
    CliSummary summary;
    summary.videoSeconds = v.GetTotalDuration();
    summary.folder = folder;
    // A movie that ended well short of its probed length lost part of itself. What reached the
    // disc is what its title's cells play (the encoder's own last word may be wrong); the
    // encoders' progress serves when the IFO cannot be read.
    std::vector<double> encoded = TitleCellSeconds(N(folder) + "/VIDEO_TS/VTS_01_0.IFO");
    if (encoded.size() != static_cast<size_t>(v.MovieCount())) {
        const std::vector<float> reported = v.EncodedSeconds();
        encoded.assign(reported.begin(), reported.end());
    }
    for (int i = 0; i < v.MovieCount() && i < static_cast<int>(encoded.size()); ++i) {
        const double probed = v.GetMovie(i).duration;
        if (probed - encoded[static_cast<size_t>(i)] > 1.0) {
            char text[64];
            std::snprintf(text, sizeof text, " encoded %.1f s of its %.1f s.", encoded[static_cast<size_t>(i)], probed);
            summary.warnings.push_back(N(FileNameOf(v.GetMovieFileName(i))) + text);
        }
    }
    c.out.Info("DVD-Video folder ready: " + N(folder));
    summary.discBytes = FolderSize(folder);
    int result = kOk;
    if (image) {
        result = WriteImage(c, folder, *c.options.iso, summary.discBytes);
        summary.image = *c.options.iso;
    } else if (burn) {
        // The disc was checked before the encoding; the folder's real size decides now.
        if (!job.CheckFits(summary.discBytes, media)) return kDiscProblem;
        result = BurnOnto(c, job, burner, folder);
    }
    if (result != kOk) return result;
    if ((image || burn) && v.settings.removeFiles && RemoveFolder(c, folder)) summary.folder.clear();
    summary.seconds = run.Elapsed();
    c.out.Summary(summary);
    return kOk;
}

int Burn(Context& c) {
    ProgressClock run;
    run.Start();
    Vidorra& v = c.vidorra;
    const bool image = c.options.iso.has_value();
    if (!ToolsPresent(c, image ? std::vector<std::string>{"mkisofs"} : std::vector<std::string>{"mkisofs", "cdrecord"})) return kJobFailed;
    // VIDEO_TS itself given: the folder that holds it is burned.
    const std::wstring dvd = DvdVideoFolderOf(c.options.files.front());
    const std::wstring folder = dvd.empty() ? WithoutTrailingBackslash(c.options.files.front()) : dvd;
    if (dvd.empty()) {
        c.out.Error(N(folder) + " is not a DVD-Video folder (no VIDEO_TS/VIDEO_TS.IFO).");
        return kBadFile;
    }
    v.SetDiscLabel(c.options.label ? *c.options.label : platform::Widen(LabelFrom(N(FileNameOf(folder)))));
    if (const std::wstring note = v.MakeDiscLabelValid(); !note.empty()) c.out.Warning(N(note));
    CliPlan plan;
    plan.command = "burn";
    plan.folder = folder;
    plan.discBytes = FolderSize(folder);
    plan.capacityBytes = kSingleLayerBytes;
    plan.target = image ? "image" : "disc";
    plan.iso = c.options.iso.value_or(L"");
    plan.label = v.discLabel;
    // A folder named by the user is only removed when asked for here.
    const bool removeAfter = c.options.removeFiles.value_or(false);
    plan.removeFolder = removeAfter;
    plan.eject = !image && v.settings.eject;
    CliBurnHandler handler(c);
    BurnJob job(v, handler);
    SVBurner burner;
    SVMedia media;
    int disc = kOk;
    if (!image) {
        WriteStartHeader(v, true);
        disc = DiscForPlan(c, plan, burner, media);
        if (disc == kCancelled) return Cancelled(c);
    }
    c.out.Plan(plan);
    if (disc == kOk && !image && !(job.Check(media) && job.CheckFits(plan.discBytes, media))) disc = kDiscProblem;
    int exists = kOk;
    if (image && PathExists(*c.options.iso) && !c.options.replace) {
        c.out.Error("The image file " + N(*c.options.iso) + " exists; pass --replace to overwrite it.");
        exists = kFolderExists;
    }
    const int target = ImageTargetStatus(c, folder);
    const int status = FirstProblem({target, disc, exists});
    if (c.options.dryRun || status != kOk) return status;
    CliSummary summary;
    summary.folder = folder;
    summary.discBytes = plan.discBytes;
    const int result = image ? WriteImage(c, folder, *c.options.iso, summary.discBytes) : BurnOnto(c, job, burner, folder);
    if (result != kOk) return result;
    if (image) summary.image = *c.options.iso;
    if (removeAfter && RemoveFolder(c, folder)) summary.folder.clear();
    summary.seconds = run.Elapsed();
    c.out.Summary(summary);
    return kOk;
}

int Blank(Context& c) {
    Vidorra& v = c.vidorra;
    if (!ToolsPresent(c, {"cdrecord"})) return kJobFailed;
    v.ScanBurners();
    if (c.Stopping()) return Cancelled(c);
    std::string why;
    const SVBurner* chosen = ChosenBurner(c, why);
    if (!chosen) {
        c.out.Error(why);
        return kDiscProblem;
    }
    const SVBurner& burner = *chosen;
    const SVMedia media = v.InspectBurner(v.settings.burnerIndex);
    if (c.Stopping()) return Cancelled(c);
    const std::string name = media.mediaType + " in " + burner.displayName;
    if (media.blank) {
        c.out.Info("The " + name + " is blank already.");
        return kOk;
    }
    if (media.mediaType.find("+RW") != std::string::npos) {
        c.out.Info("A " + media.mediaType + " needs no blanking: it is written over as it is.");
        return kOk;
    }
    if (!media.erasable) {
        c.out.Error(media.discPresent ? "The " + name + " cannot be erased." : "There is no disc in " + burner.displayName + ".");
        return kDiscProblem;
    }
    if (!c.options.erase) {
        if (!c.terminal || c.options.json) {
            c.out.Error("Erasing the " + name + " destroys everything on it. Pass --erase to agree.");
            return kDiscProblem;
        }
        std::printf("Erase everything on the %s? [y/N] ", name.c_str());
        std::fflush(stdout);
        std::string answer;
        if (!std::getline(std::cin, answer) || (answer != "y" && answer != "Y" && answer != "yes")) {
            c.out.Info("Nothing was erased.");
            return kDiscProblem;
        }
    }
    v.Log(L"Blanking the disc in " + platform::Widen(burner.displayName));
    c.out.Info("Erasing the " + name + "...");
    CliBurnHandler handler(c);
    BurnJob job(v, handler);
    const int status = RunBurnJob(c, job, false);
    if (status != kOk) return status;
    c.out.Info("The disc is blank.");
    return kOk;
}

int Info(Context& c) {
    if (!ToolsPresent(c, {"ffmpeg"})) return kJobFailed;
    int status = kOk;
    JsonValue files = JsonValue::array();
    for (const std::wstring& file : c.options.files) {
        c.vidorra.AddMovie(file);
        if (c.Stopping()) return Cancelled(c);
        const SVDVDAuthorMovie& movie = c.vidorra.GetMovie(c.vidorra.MovieCount() - 1);
        const bool bad = ProbeProblemOf(movie) != ProbeProblem::none;
        if (bad) status = kBadFile;
        if (c.options.json) {
            JsonValue lines = JsonValue::array();
            for (const std::wstring& line : movie.infoLines) lines.push_back(N(line));
            files.push_back({{"path", N(file)},
                             {"seconds", movie.duration},
                             {"width", movie.width},
                             {"height", movie.height},
                             {"aspect", movie.aspectRatio},
                             {"frameRate", {movie.frameRateNum, movie.frameRateDen}},
                             {"problem", bad ? JsonValue(N(ProbeProblemText(movie))) : JsonValue(nullptr)},
                             {"lines", lines}});
            continue;
        }
        std::printf("%s\n", N(file).c_str());
        for (const std::wstring& line : movie.infoLines) std::printf("  %s\n", N(line).c_str());
        if (bad) std::printf("  %s\n", N(ProbeProblemText(movie)).c_str());
    }
    if (c.options.json) std::printf("%s\n", JsonValue({{"files", files}}).dump(2, ' ', false, JsonValue::error_handler_t::replace).c_str());
    return status;
}

int Drives(Context& c) {
    if (!ToolsPresent(c, {"cdrecord"})) return kJobFailed;
    c.vidorra.ScanBurners();
    if (c.Stopping()) return Cancelled(c);
    const auto& burners = c.vidorra.Burners();
    JsonValue list = JsonValue::array();
    for (size_t i = 0; i < burners.size(); ++i) {
        const SVBurner& burner = burners[i];
        const SVMedia media = c.vidorra.InspectBurner(static_cast<int>(i));
        if (c.Stopping()) return Cancelled(c);
        if (c.options.json) {
            JsonValue speeds = JsonValue::array();
            for (const SVBurnerSpeed& speed : burner.speeds) speeds.push_back(speed.factor);
            JsonValue discJson = nullptr;
            if (media.discPresent || media.blank)
                discJson = {{"type", media.mediaType}, {"blank", media.blank}, {"erasable", media.erasable}, {"bytes", media.physicalSize}};
            list.push_back(
                {{"index", i}, {"name", burner.displayName}, {"address", burner.address}, {"speeds", speeds}, {"disc", discJson}});
            continue;
        }
        std::string speeds;
        for (const SVBurnerSpeed& speed : burner.speeds) speeds += " " + std::to_string(speed.factor) + "x";
        std::printf("%zu: %s (dev=%s)\n   speeds:%s\n   disc: %s\n", i, burner.displayName.c_str(), burner.address.c_str(),
                    speeds.empty() ? " none" : speeds.c_str(), DiscText(media).c_str());
    }
    const std::vector<std::string>& skipped = c.vidorra.SkippedDrives();
    if (c.options.json) {
        std::printf("%s\n",
                    JsonValue({{"burners", list}, {"skipped", skipped}}).dump(2, ' ', false, JsonValue::error_handler_t::replace).c_str());
        return kOk;
    }
    for (const std::string& problem : skipped) c.out.Warning(problem);
    if (burners.empty()) {
        std::printf("No burner found.\n");
        std::printf(
            "If this machine has one, you may lack access to it: add yourself to the group of the\n"
            "optical drives (sudo adduser \"$USER\" cdrom), then log in again. Without a burner,\n"
            "`vidorra-cli compile --iso FILE` writes a disc image.\n");
    }
    return kOk;
}

}  // namespace cli
