// The disc recorder: the cdrecord command lines the program writes, over libburn's
// xorriso and xorrecord for real burners, and over image files for the virtual drives of
// VIDORRA_VIRTUAL_DRIVES.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/RecorderContract.h"
#include "tools/ToolSupport.h"
#include "tools/TrackFeed.h"
#include "tools/VirtualDrive.h"
#include "tools/XorrisoDrive.h"

namespace {

using namespace tools;

// Exit code for a missing or unsuitable medium, and for a virtual drive file that cannot be
// locked, emptied or saved.
constexpr int kMediumProblem = 1;
constexpr int kNoDevice = 3;

// virtualDrive is set only for virtual drives, device only for real ones.
struct Drive {
    DriveIdentity identity;
    std::optional<VirtualDrive> virtualDrive;
    std::string device;  // the real drive's /dev/srN
};

// Real drives come first and then virtual ones in file order, so FindDrive, which takes the first
// match, never finds a virtual drive that shares a real drive's address.
std::vector<Drive> AllDrives(std::vector<std::string>& problems) {
    std::vector<Drive> drives;
    for (const RealDrive& real : RealDrives()) drives.push_back({real.identity, std::nullopt, real.device.path});
    const std::string folder = VirtualDrivesFolder();
    if (!folder.empty()) {
        for (VirtualDrive& drive : LoadVirtualDrives(folder, problems)) drives.push_back({drive.identity, drive, ""});
    }
    return drives;
}

// Loads every drive again on each call, so a second call sees what another recorder saved. Load
// problems are dropped here; only ScanBus prints them.
std::optional<Drive> FindDrive(const std::string& address) {
    std::vector<std::string> problems;
    for (Drive& drive : AllDrives(problems)) {
        if (drive.identity.address == address) return drive;
    }
    return std::nullopt;
}

void PrintAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) PrintLine(line);
}

std::vector<std::string> Collect(const std::vector<std::string>& command) {
    std::vector<std::string> lines;
    // The run's result is not looked at; a tool that failed or never started gives fewer or no
    // lines to parse.
    RunTool(command, {}, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

std::string Real(const char* name) { return FindRealTool(name); }

int ScanBus() {
    std::vector<std::string> problems;
    std::vector<DriveIdentity> identities;
    for (const Drive& drive : AllDrives(problems)) identities.push_back(drive.identity);
    PrintAll(ScanLines(identities));
    // Drive file problems follow the scan lines, and the exit is still 0.
    PrintAll(problems);
    return 0;
}

int Capabilities(const Drive& drive) {
    if (drive.virtualDrive) {
        PrintAll(CapabilityLines(drive.identity, drive.virtualDrive->speeds));
        return 0;
    }
    const std::string xorriso = Real("xorriso");
    if (xorriso.empty()) return Fail("cdrecord: xorriso is not installed", 127);
    PrintAll(CapabilityLines(drive.identity, DvdSpeedsFromXorriso(Collect(SpeedQueryCommand(xorriso, drive.device)))));
    return 0;
}

int Medium(const Drive& drive) {
    MediumState medium;
    if (drive.virtualDrive) {
        medium = drive.virtualDrive->medium;
    } else {
        const std::string xorriso = Real("xorriso");
        if (xorriso.empty()) return Fail("cdrecord: xorriso is not installed", 127);
        medium = MediumFromXorriso(Collect(MediumQueryCommand(xorriso, drive.device)));
    }
    PrintAll(MediumLines(drive.identity, medium));
    // The medium lines are printed even when no medium is present; the exit code then reports it.
    return medium.Present() ? 0 : kMediumProblem;
}

int PassThrough(const std::vector<std::string>& command) {
    // An empty path means FindRealTool found nothing. Otherwise the tool's own exit code becomes
    // the recorder's.
    if (command[0].empty()) return Fail("cdrecord: xorriso is not installed", 127);
    const RunResult run = RunTool(command, {}, [](const std::string& line) { PrintLine(line); });
    if (!run.started) return Fail("cdrecord: " + command[0] + " could not be started", 127);
    return run.status;
}

int Eject(const Drive& drive) {
    if (drive.virtualDrive) {
        // Virtual drives have no tray: this only prints and changes nothing.
        PrintLine("cdrecord: virtual drive " + drive.identity.address + ": tray opened");
        return 0;
    }
    return PassThrough(EjectCommand(Real("xorriso"), drive.device));
}

bool EmptyImage(const std::string& image) {
    // Creates the image, or cuts an existing one to zero bytes.
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

int FastBlank(Drive& drive) {
    if (!drive.virtualDrive) return PassThrough(FastBlankCommand(Real("xorrecord"), drive.device));
    VirtualDrive& virtualDrive = *drive.virtualDrive;
    if (!virtualDrive.medium.Present()) return Fail("cdrecord: No disk / Wrong disk!", kMediumProblem);
    if (!virtualDrive.medium.Erasable()) {
        return Fail("cdrecord: this media (" + virtualDrive.medium.type + ") does not support blanking", kMediumProblem);
    }
    // The image is emptied first, then the file's status is set to empty.
    if (!EmptyImage(virtualDrive.image)) return Fail("cdrecord: cannot empty the image " + virtualDrive.image, kMediumProblem);
    if (!SaveMediumStatus(virtualDrive, "empty")) return Fail("cdrecord: cannot save " + virtualDrive.file, kMediumProblem);
    PrintLine("Blanking time:   0.001s");
    return 0;
}

// Why a virtual drive refuses the write, or "".
std::string WriteRefusal(const VirtualDrive& drive, int64_t tsizeSectors) {
    const MediumState& medium = drive.medium;
    if (!medium.Present()) return "No disk / Wrong disk!";
    // Overwritable media are accepted in any status; other media must be empty. A negative tsize
    // never fails the size check.
    if (medium.status != "empty" && !medium.Overwritable()) {
        return "the " + medium.type + " in the drive is not blank (disk status " + medium.status + ")";
    }
    if (tsizeSectors > medium.sectors) {
        return "Data does not fit on current disk: " + std::to_string(tsizeSectors) + " sectors for " + std::to_string(medium.sectors);
    }
    return "";
}

int Write(Drive& drive, const RecorderCommand& command) {
    // A size of 0 is what the image size query gives when it failed: never an empty disc.
    if (command.tsizeSectors == 0) return Fail("cdrecord: -tsize=0s: the track has no size, nothing was written", 1);
    // Virtual drives need it too: they are written through a stdio: device.
    const std::string xorrecord = Real("xorrecord");
    if (xorrecord.empty()) return Fail("cdrecord: xorrecord is not installed", 127);
    if (drive.virtualDrive) {
        const std::string refusal = WriteRefusal(*drive.virtualDrive, command.tsizeSectors);
        if (!refusal.empty()) return Fail("cdrecord: " + refusal, kMediumProblem);
    }
    const int track = ::open(command.track.c_str(), O_RDONLY | O_CLOEXEC);
    if (track < 0) return Fail("cdrecord: cannot open the track " + command.track, 1);
    // Nothing touches the disc before the image has begun to arrive: a burn given up before
    // then leaves the disc as it was.
    const std::string head = ReadFirstBlock(track, 1 << 16);
    if (head.empty()) {
        ::close(track);
        return Fail("cdrecord: premature end of the track: no data arrived, the disc was not touched", 1);
    }
    // A virtual drive's image is emptied and given to xorrecord as a stdio: target. Its capacity
    // is sectors × 2048, so 2,295,104 sectors give 4,700,372,992 bytes.
    std::string device = drive.device;
    int64_t capacity = -1;
    if (drive.virtualDrive) {
        if (!EmptyImage(drive.virtualDrive->image)) return Fail("cdrecord: cannot write the image " + drive.virtualDrive->image, 1);
        device = "stdio:" + drive.virtualDrive->image;
        capacity = drive.virtualDrive->medium.sectors * 2048;
    }
    int toWriter[2];
    // The feeder writes to [1] and xorrecord reads [0]. O_CLOEXEC keeps the write end out of the
    // child, which would otherwise never see end of input.
    if (::pipe2(toWriter, O_CLOEXEC) != 0) return Fail("cdrecord: cannot make a pipe", 1);

    // Stays negative when no size was given, so FeedTrack applies no -tsize limit.
    const int64_t tsizeBytes = command.tsizeSectors * 2048;
    PrintLine("Starting to write DVD at speed " + std::to_string(command.speed) + " on dev=" + command.address);
    TrackFeedResult feed;
    // The feed runs on its own thread while RunTool relays xorrecord's output here; both print
    // through PrintLine. Closing toWriter[1] ends xorrecord's input. Without -tsize, the progress
    // line shows the bytes so far as the total.
    std::thread feeder([&] {
        feed = FeedTrack(
            track, toWriter[1], tsizeBytes, capacity,
            [&](int64_t bytes) { PrintLine(TrackLine(bytes, tsizeBytes >= 0 ? tsizeBytes : bytes)); }, head);
        ::close(toWriter[1]);
        ::close(track);
        if (feed.ok) PrintLine("Fixating...");
    });
    RunOptions options;
    options.inputFd = toWriter[0];
    const RunResult run = RunTool(WriteCommand(xorrecord, device, command.speed, command.tsizeSectors), options,
                                  [](const std::string& line) { PrintLine(line); });
    // feed is read only after the join, because the thread writes it.
    feeder.join();

    const bool ok = run.started && run.status == 0 && feed.ok;
    if (drive.virtualDrive) {
        // libburn pads the track; the image holds exactly what was written, like the disc's data.
        if (ok && ::truncate(drive.virtualDrive->image.c_str(), feed.bytes) != 0) return Fail("cdrecord: cannot trim the image", 1);
        // A failed write that passed at least one byte leaves the medium incomplete. One that
        // passed nothing leaves the saved status as it was.
        if (ok || feed.bytes > 0) SaveMediumStatus(*drive.virtualDrive, ok ? "complete" : "incomplete");
    }
    // The feed's error is reported ahead of xorrecord's status.
    if (!feed.ok) return Fail("cdrecord: " + feed.error, 1);
    if (!run.started) return Fail("cdrecord: xorrecord could not be started", 127);
    if (run.status != 0) return Fail("cdrecord: the write failed (xorrecord status " + std::to_string(run.status) + ")", 1);
    PrintLine("Fixating time:    0.000s");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away must fail a write, not end the recorder before it reports.
    ::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Virtual drives need no xorriso; real ones do.
    const bool virtualOnly = std::getenv(kVirtualDrivesVariable) != nullptr;
    if (const int ready = ReadinessCheck(args, "cdrecord", virtualOnly ? std::vector<std::string>{} : std::vector<std::string>{"xorriso"});
        ready >= 0) {
        return ready;
    }
    std::string error;
    const auto command = ParseRecorderCommand(args, error);
    // Fail's default code 2 is used for a command line that does not parse.
    if (!command) return Fail("cdrecord: " + error);
    if (command->run == RecorderRun::scanBus) return ScanBus();
    auto drive = FindDrive(command->address);
    if (!drive) return Fail("cdrecord: No such device: dev=" + command->address, kNoDevice);
    // The lock lives until main returns, so it covers the whole write or blank. Queries and eject
    // take no lock.
    std::optional<VirtualDriveLock> lock;
    const bool changesMedium = command->run == RecorderRun::write || command->run == RecorderRun::fastBlank;
    if (changesMedium && drive->virtualDrive) {
        lock.emplace(drive->virtualDrive->file);
        if (!lock->Held()) return Fail("cdrecord: cannot lock the virtual drive " + drive->virtualDrive->file, kMediumProblem);
        // What the recorder before this one left on the medium.
        drive = FindDrive(command->address);
        // The drive file may have been removed by the holder before, so the drive is looked up
        // again here.
        if (!drive) return Fail("cdrecord: No such device: dev=" + command->address, kNoDevice);
    }
    switch (command->run) {
        case RecorderRun::capabilities:
            return Capabilities(*drive);
        case RecorderRun::medium:
            return Medium(*drive);
        case RecorderRun::eject:
            return Eject(*drive);
        case RecorderRun::reset:
            PrintLine("cdrecord: dev=" + command->address + ": no bus reset is needed");
            return 0;
        case RecorderRun::fastBlank:
            return FastBlank(*drive);
        case RecorderRun::write:
            return Write(*drive, *command);
        // Handled before the drive lookup.
        case RecorderRun::scanBus:
            break;
    }
    return 0;
}
