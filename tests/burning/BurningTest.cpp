#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "burning/DiscLabel.h"
#include "burning/ImageCheck.h"
#include "burning/MediumChecks.h"
#include "burning/SVCDRecord.h"
#include "burning/TrackProgress.h"
#include "platform/CommandLine.h"
#include "platform/Fifo.h"
#include "platform/TextCodec.h"
#include "tests/support/Clips.h"
#include "tests/support/DvdReader.h"
#include "tests/support/FileText.h"
#include "tests/support/Leftovers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDrives.h"

namespace {

using namespace std::chrono_literals;

// What the burner's hooks received (plain functions without a context).
struct Hooks {
    // Function-local static, so every hook call and every test sees the same instance, built on
    // first use.
    static Hooks& Get() {
        static Hooks hooks;
        return hooks;
    }
    static void Line(std::wstring text) {
        auto& h = Get();
        std::lock_guard<std::mutex> lock(h.mutex);
        h.lines.push_back(platform::Narrow(text));
    }
    // Called from the burner's side, possibly on another thread; it notifies so that
    // `WaitFinished` wakes as soon as a report lands.
    static void Finished(int32_t flag, std::wstring text) {
        auto& h = Get();
        std::lock_guard<std::mutex> lock(h.mutex);
        h.finished.emplace_back(flag, platform::Narrow(text));
        h.changed.notify_all();
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex);
        lines.clear();
        finished.clear();
    }
    // The predicate makes a report that arrived before the wait count at once, and makes a
    // spurious wakeup wait again; it returns false only if the timeout passes with nothing in
    // `finished`.
    bool WaitFinished(std::chrono::seconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return !finished.empty(); });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines;
    std::vector<std::pair<int32_t, std::string>> finished;
};

// Builds one drive-table entry; `isCdRom` and `hasAddress` decide whether the scan can match the
// entry to a device address made of port, target and lun.
ScsiAddressExt Record(bool isCdRom, bool hasAddress, uint8_t port = 0, uint8_t target = 0, uint8_t lun = 0, uint8_t path = 0) {
    ScsiAddressExt r;
    r.isCdRom = isCdRom;
    r.hasAddress = hasAddress;
    r.PortNumber = port;
    r.TargetId = target;
    r.Lun = lun;
    r.PathId = path;
    return r;
}

// Flattens each burner to "address|letter|display name" so a whole scan result compares as one
// vector.
std::vector<std::string> Names(const std::vector<SVBurner>& burners) {
    std::vector<std::string> out;
    for (const auto& b : burners) out.push_back(b.address + "|" + b.driveLetter + "|" + b.displayName);
    return out;
}

// The two lines the scan parser skips before it looks for device lines.
const std::vector<std::string> kHeader = {"Cdrecord-ProDVD-ProBD-Clone 3.02", "scsidev: 'ATA:'"};

// Each case appends its lines to the header and sets drive-table slots by letter index (0 is A, so
// 4 is E). An entry is matched only when it is a CD-ROM with an address equal, as text, to the
// device line's. Without a match the letter is empty and the name has no bracket. Case "fallback
// letters in order": no entry has an address, so the CD-ROM entries at 3 and 5 go to the devices
// in order, D then F.
TEST(ScanParsing, DeviceLinesLettersAndNames) {
    const std::string padded = "\t1,0,0\t  1) 'HL-D    ' 'DVDRAM GH24NSD1 ' 'LG00' Removable CD-ROM";
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::pair<size_t, ScsiAddressExt>> drives;  // letter index, record
        std::vector<std::string> burners;
    } cases[] = {
        {"padded fields, drive E answers the address",
         {padded},
         {{4, Record(true, true, 1, 0, 0, 7)}},
         {"1,0,0|E|[E] HL-D     DVDRAM GH24NSD1 "}},
        {"no CD-ROM", {"\t1,0,0\t  1) 'HL-D    ' 'DVDRAM GH24NSD1 ' 'LG00' Removable Disk"}, {}, {}},
        {"CD-ROM only inside the product", {"\t1,0,0\t  1) 'HL' 'CD-ROM X' 'LG00' Removable"}, {}, {}},
        {"no leading tab", {"1,0,0\t  1) 'A' 'B' 'C' Removable CD-ROM"}, {}, {}},
        {"a missing quote", {"\t1,0,0\t  1) 'A' 'B' 'C Removable CD-ROM"}, {}, {}},
        {"fallback letters in order",
         {"\t2,0,0\t1) 'A' 'One' 'r' Removable CD-ROM", "\t3,0,0\t2) 'B' 'Two' 'r' Removable CD-ROM"},
         {{3, Record(true, false)}, {5, Record(true, false)}},
         {"2,0,0|D|[D] A One", "3,0,0|F|[F] B Two"}},
        {"an address without CdRom is never chosen",
         {"\t1,0,0\t1) 'A' 'One' 'r' Removable CD-ROM"},
         {{2, Record(false, true, 1, 0, 0)}},
         {"1,0,0||A One"}},
        {"addresses compare as text",
         {"\t1, 0,0\t1) 'A' 'One' 'r' Removable CD-ROM"},
         {{2, Record(true, true, 1, 0, 0)}},
         {"1, 0,0||A One"}},
    };
    // Every parsed burner must carry the engine's tool folder, checked at the loop end.
    SVCDRecord engine(L"/opt/vidorra");
    for (const auto& c : cases) {
        // A fresh 26-slot table per case, so no letter leaks from one case into the next.
        DriveTable table(26);
        for (const auto& [index, record] : c.drives) table[index] = record;
        std::vector<std::string> lines = kHeader;
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const auto burners = engine.ParseScanOutput(lines, table);
        EXPECT_EQ(Names(burners), c.burners) << c.name;
        for (const auto& b : burners) EXPECT_EQ(b.toolFolder, L"/opt/vidorra");
    }
    // The first two lines are never device lines.
    DriveTable table(26);
    // Both copies of a valid device line sit in the two skipped header positions, so nothing is
    // parsed.
    EXPECT_TRUE(engine.ParseScanOutput({padded, padded}, table).empty());
}

// The recorder's track lines, as the burn bar reads them.
TEST(TrackParsing, TrackLines) {
    // `read` is the expected return value; written and total are checked only when it is true.
    const struct {
        const char* line;
        bool read;
        int64_t written, total;
    } cases[] = {
        {"[cdr] Track 01: 1200 of 4000 MB written (fifo 100%) [buf 99%]   8.0x.", true, 1200, 4000},
        {"[cdr] Track 01:    0 of 4000 MB written", true, 0, 4000},
        {"[cdr] Track 01: 4000 of 4000 MB written", true, 4000, 4000},
        {"[cdr] Track 01: 1200 MB written", false, 0, 0},  // no "of"
        {"[cdr] Track 01: 10 of 0 MB written", true, 10, 0},
        {"[cdr] Track 01: x of y MB", true, 0, 0},
        {"[cdr] Track 01: 5000 of 4000 MB written", true, 5000, 4000},
    };
    // The outputs start at 0, so "x of y" proving 0 and 0 shows that unparsable numbers become
    // zero while the line still counts as read.
    for (const auto& c : cases) {
        int64_t written = 0, total = 0;
        EXPECT_EQ(ParseTrackProgress(c.line, written, total), c.read) << c.line;
        if (c.read) {
            EXPECT_EQ(written, c.written) << c.line;
            EXPECT_EQ(total, c.total) << c.line;
        }
    }
}

// Eight lines give six entries: the read-speed line gives none, both #1 and #2 lines stay as
// duplicates, and 99999999999 clamps to the int32 maximum, 2147483647.
TEST(SpeedParsing, WriteSpeedLines) {
    const std::vector<SVBurnerSpeed> speeds = SVCDRecord::ParseSpeeds({
        "  Write Speed: == 8x DVD",
        "  Write Speed: == NONE x DVD",
        "  Write Speed: == fast x DVD",
        "  Write Speed: #1 == 16x DVD",
        "  Write Speed: #2 == 16x DVD",
        "Write Speed: 4",
        "  Read Speed: == 12x DVD",
        "  Write Speed: == 99999999999x DVD",
    });
    EXPECT_EQ(speeds, (std::vector<SVBurnerSpeed>{{8}, {0}, {16}, {16}, {0}, {2147483647}}));
}

// The size is the sector count times 2048: 1000 gives 2048000 and 2500000 gives 5120000000.
// 9007199254740992 sectors overflows that product and clamps to INT64_MAX, and a number too large
// or too small to read clamps to INT64_MAX or INT64_MIN.
TEST(MediumParsing, SubstringAndColumnRules) {
    const std::string type = "Mounted media type:       ";
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string mediaType;
        bool erasable, blank;
        int64_t size;
    } cases[] = {
        {"status empty", {"disk status:              empty"}, "", false, true, 0},
        {"status complete", {"disk status:              complete"}, "", false, false, 0},
        {"status incomplete", {"disk status:              incomplete/appendable"}, "", false, false, 0},
        {"no status line", {"phys size:...   1000"}, "", false, false, 2048000},
        {"beyond 32 bits", {"phys size:...   2500000"}, "", false, false, 5120000000},
        {"beyond 64 bits as bytes", {"phys size:...   9007199254740992"}, "", false, false, INT64_MAX},
        {"beyond 64 bits as sectors", {"phys size:...   99999999999999999999999"}, "", false, false, INT64_MAX},
        {"negative", {"phys size:...   -99999999999999999999"}, "", false, false, INT64_MIN},
        {"type with trailing blanks", {type + "DVD-RW  "}, "DVD-RW  ", false, false, 0},
        {"type line too short", {"Mounted media type:"}, "", false, false, 0},
        {"later erasable line wins", {"Disk Is erasable", "Disk Is not erasable"}, "", false, false, 0},
        {"later erasable line wins again", {"Disk Is not erasable", "Disk Is erasable"}, "", true, false, 0},
    };
    for (const auto& c : cases) {
        // `discPresent` is expected to be 1 exactly when a media type was read, and 0 otherwise.
        const SVMedia media = SVCDRecord::ParseMedium(c.lines);
        EXPECT_EQ(media.mediaType, c.mediaType) << c.name;
        EXPECT_EQ(media.discPresent, c.mediaType.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(media.erasable, c.erasable) << c.name;
        EXPECT_EQ(media.blank, c.blank) << c.name;
        EXPECT_EQ(media.physicalSize, c.size) << c.name;
    }
}

// The copy constructor keeps the data and drops both hooks; copy assignment keeps the hooks as
// well.
TEST(BurnerRecord, CopyDropsHooksAssignmentKeepsThem) {
    SVBurner burner(L"/opt/v");
    burner.address = "1,0,0";
    burner.speed = 8;
    burner.speeds = {{4}, {8}};
    burner.finishedHook = Hooks::Finished;
    burner.lineHook = Hooks::Line;
    const SVBurner copy(burner);
    EXPECT_EQ(copy.address, "1,0,0");
    EXPECT_EQ(copy.speed, 8);
    EXPECT_EQ(copy.speeds.size(), 2u);
    EXPECT_EQ(copy.toolFolder, L"/opt/v");
    EXPECT_FALSE(copy.finishedHook);
    EXPECT_FALSE(copy.lineHook);
    SVBurner assigned;
    assigned = burner;
    // The hooks taken along are the very functions set.
    ASSERT_TRUE(assigned.finishedHook && assigned.lineHook);
    // `target` yields the stored function pointer, so the assigned hook is compared by identity
    // with the very function set on the source.
    EXPECT_EQ(*assigned.finishedHook.target<void (*)(int32_t, std::wstring)>(), &Hooks::Finished);
    EXPECT_EQ(*assigned.lineHook.target<void (*)(std::wstring)>(), &Hooks::Line);
    EXPECT_EQ(assigned.toolFolder, L"/opt/v");
}

// Splitting each built command line must give back the label as one argument, even when it holds
// blanks, quotes or text shaped like further options. An empty label produces no -V at all.
TEST(BurnCommands, LabelIsOneArgumentAndSpeedIsWritten) {
    const struct {
        std::wstring label;
        std::vector<std::wstring> args;
    } cases[] = {
        {L"", {L"/v/mkisofs.exe", L"-dvd-video", L"-o", L"/p/in", L"/w/My Disc"}},
        {L"Summer 2026", {L"/v/mkisofs.exe", L"-V", L"Summer 2026", L"-dvd-video", L"-o", L"/p/in", L"/w/My Disc"}},
        {L"x -o /etc/passwd", {L"/v/mkisofs.exe", L"-V", L"x -o /etc/passwd", L"-dvd-video", L"-o", L"/p/in", L"/w/My Disc"}},
        {L"say \"hi\"", {L"/v/mkisofs.exe", L"-V", L"say \"hi\"", L"-dvd-video", L"-o", L"/p/in", L"/w/My Disc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::SplitCommandLine(SVCDRecord::ImageCommand(L"/v", c.label, "/p/in", L"/w/My Disc")), c.args)
            << platform::Narrow(c.label);
    }
    // The exact text is checked once: tool path and folder are quoted, and with no label there are
    // two blanks before the folder.
    EXPECT_EQ(SVCDRecord::ImageCommand(L"/v", L"", "/p/in", L"/w/d"), L"\"/v/mkisofs.exe\" -dvd-video -o /p/in  \"/w/d\"");
    SVBurner burner(L"/v");
    burner.address = "9,0,0";
    // The track size is given in sectors with an "s" suffix; a default speed of 0 is written as
    // speed=0.
    EXPECT_EQ(SVCDRecord::WriteCommand(burner, 2295104, "/p/out"),
              L"\"/v/cdrecord.exe\" -tsize=2295104s -v speed=0 gracetime=0 dev=9,0,0 /p/out");
}

// `BurnerAt` returns null for an empty list, for negative indices and for any index at or past the
// size, including INT32_MAX.
TEST(BurnerList, IndexOutsideTheListGivesNoBurner) {
    SVCDRecord engine;
    EXPECT_EQ(engine.BurnerAt(0), nullptr);
    engine.burners.push_back(SVBurner(L"/v"));
    EXPECT_NE(engine.BurnerAt(0), nullptr);
    for (int index : {-1, 1, 7, 2147483647}) EXPECT_EQ(engine.BurnerAt(index), nullptr) << index;
    SVBurner stale;
    stale.address = "5,5,5";
    stale.speeds = {{2}};
    // An address the tools cannot reach makes `ReadCapabilities` fail and leave the burner's
    // existing speed list untouched.
    EXPECT_FALSE(engine.ReadCapabilities(stale));
    EXPECT_EQ(stale.speeds, std::vector<SVBurnerSpeed>{{2}});
}

// Burns end to end on virtual drives: the real recorder tool, image maker and relay.
class VirtualBurnTest : public testing::Test {
protected:
    // Each test starts from a one-title DVD-Video folder and an emptied hook record.
    void SetUp() override {
        folder = temp / "disc";
        ASSERT_TRUE(MakeDvdFolder(folder, 1));
        Hooks::Get().Reset();
    }

    std::string Drive(const std::string& name, const std::string& address, const std::string& media, const std::string& status,
                      int64_t sectors, const std::string& content = "") {
        // Every virtual drive reports write speeds 4 and 8, which the scan test expects as the
        // speed list.
        return drives.Add(name, address, media, status, sectors, content, "4,8");
    }
    // The application object's way: a copy of the entry (copies start without hooks), then
    // the hooks set on it.
    void Select(SVCDRecord& engine, const std::string& address, SVBurner& burner) {
        // The last entry with a matching address wins; the assert catches an address the scan did
        // not find.
        for (const SVBurner& b : engine.burners) {
            if (b.address == address) burner = b;
        }
        ASSERT_EQ(burner.address, address);
        burner.finishedHook = Hooks::Finished;
        burner.lineHook = Hooks::Line;
    }
    // Waits up to 60 s for a report. It then pauses 100 ms so a duplicate report would show up,
    // and expects exactly one. Without a report it returns the pair (-1, empty) so later checks
    // fail plainly.
    std::pair<int32_t, std::string> AwaitEnd() {
        EXPECT_TRUE(Hooks::Get().WaitFinished(60s));
        std::this_thread::sleep_for(100ms);  // a second report would come now
        std::lock_guard<std::mutex> lock(Hooks::Get().mutex);
        EXPECT_EQ(Hooks::Get().finished.size(), 1u);
        return Hooks::Get().finished.empty() ? std::make_pair(-1, std::string()) : Hooks::Get().finished[0];
    }
    void ExpectNothingLeft() {
        // The relay thread may still be removing its FIFOs just after the report.
        EXPECT_TRUE(WaitUntil([] { return LeftoverPipes().empty(); }, 1s));
        EXPECT_TRUE(WaitUntil([] { return ChildPids().empty(); }, 1s));
    }
    // ISO 9660 keeps the primary volume descriptor in sector 16, and its 32-byte volume identifier
    // starts at byte 40 of it.
    std::string VolumeId(const std::string& image) { return ReadFileBytes(image).substr(16 * 2048 + 40, 32); }

    TempFolder temp;
    VirtualDrives drives{temp / "drives"};
    std::string folder;
};

// Drive a is blank and b holds a complete DVD+RW; both must appear in the scan, with a's speeds
// read as 4 and 8.
TEST_F(VirtualBurnTest, ScanThenBurnABlankDvdR) {
    const std::string image = Drive("a", "9,0,0", "DVD-R", "empty", 2298496);
    Drive("b", "9,1,0", "DVD+RW", "complete", 2295104);
    SVCDRecord engine(platform::Widen(BinFolder()));
    engine.Scan();
    ASSERT_EQ(engine.burners.size(), 2u);
    EXPECT_EQ(engine.burners[0].address, "9,0,0");
    EXPECT_EQ(engine.burners[0].speeds, (std::vector<SVBurnerSpeed>{{4}, {8}}));

    SVBurner burner;
    Select(engine, "9,0,0", burner);
    const SVMedia media = engine.Inspect(burner);
    EXPECT_EQ(media.mediaType, "DVD-R");
    EXPECT_TRUE(media.blank);
    EXPECT_FALSE(media.erasable);
    {
        // Every line of the query reaches the hook once, in order, with the prefix.
        SVCommandLineProcess query;
        // Runs the same medium query directly, so the hook lines can be compared with an
        // independent run of the tool.
        query.commandLine = SVCDRecord::ToolPath(platform::Widen(BinFolder()), L"cdrecord") + L" -v -minfo -dev=9,0,0";
        std::vector<std::string> expected;
        for (const auto& line : query.Run()) expected.push_back("[cdr] " + line);
        std::lock_guard<std::mutex> lock(Hooks::Get().mutex);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Hooks::Get().lines, expected);
        // The prefix and line callback exist only during the query; the burner object itself ends
        // without them.
        EXPECT_TRUE(burner.onLine == nullptr && burner.linePrefix.empty()) << "the burner's runner is left as it was";
    }
    Hooks::Get().Reset();
    burner.speed = 8;
    // Burn returns before the work ends; the result comes through the finished hook, flag 1 with
    // empty text on success.
    engine.Burn(burner, platform::Widen(folder), L"HOLIDAY");
    EXPECT_EQ(AwaitEnd(), std::make_pair(1, std::string()));
    const DvdLayout dvd = ReadDvd(image);
    EXPECT_EQ(dvd.discTitle, "HOLIDAY") << dvd.output;
    EXPECT_EQ(dvd.titles, 1);
    // Image maker lines and recorder lines arrive with their prefixes, the tracks in order.
    std::vector<std::string> lines = Hooks::Get().lines;
    // At least one line must carry the image maker's prefix.
    const auto mkfs = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("[mkfs] ", 0) == 0; });
    EXPECT_GT(mkfs, 0);
    std::vector<std::string> tracks;
    for (const auto& line : lines) {
        if (line.rfind("[cdr] Track", 0) == 0) tracks.push_back(line);
    }
    ASSERT_FALSE(tracks.empty()) << testing::PrintToString(lines);
    // Track lines must already be in text order as delivered, which holds for progress lines of
    // equal width.
    EXPECT_TRUE(std::is_sorted(tracks.begin(), tracks.end()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[cdr] Fixating..."), lines.end());
    ExpectNothingLeft();
}

TEST_F(VirtualBurnTest, RewritableDiscsWithData) {
    // 4096 bytes of content make both discs read as not blank; only the DVD-RW is blanked before
    // burning.
    const std::string rw = Drive("rw", "9,0,0", "DVD-RW", "complete", 2297888, std::string(4096, 'o'));
    const std::string plus = Drive("plus", "9,1,0", "DVD+RW", "complete", 2295104, std::string(4096, 'o'));
    SVCDRecord engine(platform::Widen(BinFolder()));
    engine.Scan();

    SVBurner burner;
    Select(engine, "9,0,0", burner);
    SVMedia media = engine.Inspect(burner);
    EXPECT_TRUE(media.erasable);
    EXPECT_FALSE(media.blank);
    EXPECT_EQ(media.discPresent, 1);
    Hooks::Get().Reset();
    // Blanking also reports through the finished hook, so it is awaited before the disc is
    // inspected and burned.
    engine.Blank(burner);
    EXPECT_EQ(AwaitEnd(), std::make_pair(1, std::string()));
    EXPECT_TRUE(engine.Inspect(burner).blank);
    Hooks::Get().Reset();
    engine.Burn(burner, platform::Widen(folder), L"Summer 2026");
    EXPECT_EQ(AwaitEnd(), std::make_pair(1, std::string()));
    // "Summer 2026" is 11 bytes, so the identifier holds it plus 21 blanks to fill 32.
    EXPECT_EQ(VolumeId(rw), "Summer 2026" + std::string(21, ' '));
    EXPECT_EQ(ReadDvd(rw).titles, 1);

    // A DVD+RW needs no blanking: it is burned as it is.
    SVBurner plusBurner;
    Select(engine, "9,1,0", plusBurner);
    media = engine.Inspect(plusBurner);
    EXPECT_EQ(media.mediaType, "DVD+RW");
    EXPECT_FALSE(media.blank);
    Hooks::Get().Reset();
    engine.Burn(plusBurner, platform::Widen(folder), L"");
    EXPECT_EQ(AwaitEnd(), std::make_pair(1, std::string()));
    EXPECT_EQ(ReadDvd(plus).titles, 1);
    ExpectNothingLeft();
}

// A burn that cannot work still ends, once, with flag 0 and the reason, and leaves nothing.
TEST_F(VirtualBurnTest, FailedBurnsEndAndSayWhy) {
    // Fifty sectors are far too few for the DVD folder, which sets off the "does not fit" case.
    Drive("small", "9,0,0", "DVD-R", "empty", 50);
    Drive("written", "9,1,0", "DVD-R", "complete", 2298496, std::string(2048, 'w'));
    Drive("fine", "9,2,0", "DVD-R", "empty", 2298496);
    Drive("fresh", "9,3,0", "DVD-R", "empty", 2298496);
    Drive("stalled", "9,4,0", "DVD-R", "empty", 2298496);
    // Tools folders with the real recorder and an image maker that is missing, or that
    // answers the size query and then delivers nothing or only part of the image.
    auto tools = [&](const std::string& name, const std::string& imageScript) {
        const std::string toolFolder = temp / name;
        std::filesystem::create_directories(toolFolder);
        if (name == "lazy") {
            // Answers every query as the real recorder does, and "writes" by ending at once.
            WriteFileBytes(toolFolder + "/cdrecord",
                           "#!/bin/sh\ncase \"$1\" in -tsize=*) exit 0;; esac\nexec '" + BinFolder() + "/cdrecord' \"$@\"\n");
            std::filesystem::permissions(toolFolder + "/cdrecord", std::filesystem::perms::owner_all);
        } else {
            std::filesystem::create_symlink(BinFolder() + "/cdrecord", toolFolder + "/cdrecord");
        }
        if (!imageScript.empty()) {
            WriteFileBytes(toolFolder + "/mkisofs",
                           "#!/bin/sh\ncase \"$*\" in *-print-size*) echo 'Total extents scheduled to be written = 1000';;\n*) " +
                               imageScript + ";; esac\n");
            std::filesystem::permissions(toolFolder + "/mkisofs", std::filesystem::perms::owner_all);
        }
        return toolFolder;
    };
    // 1000 extents of 2048 bytes make the 2048000-byte track, the size the "late" and "lazy" cases
    // write in full.
    const struct {
        const char* name;
        std::string address;
        std::string toolFolder;
        std::string reason;
    } cases[] = {
        {"a disc too small", "9,0,0", BinFolder(), "Data does not fit on current disk"},
        {"a written DVD-R", "9,1,0", BinFolder(), "not blank"},
        {"no image maker", "9,2,0", tools("none", ""), "the track has no size"},
        {"an image maker that delivers nothing", "9,2,0", tools("nothing", "exit 1"), "no data arrived, the disc was not touched"},
        {"an image maker that stops early", "9,2,0", tools("early", "head -c 100000 /dev/zero > \"$5\"; exit 1"),
         "premature end of the track after 100000 of"},
        {"an image maker that fails after its last byte", "9,3,0",
         tools("late", "head -c 2048000 /dev/zero > \"$5\"; echo 'genisoimage: read error'; exit 1"),
         "The image maker failed: genisoimage: read error"},
        {"a recorder that ends well without reading", "9,3,0", tools("lazy", "head -c 2048000 /dev/zero > \"$5\""),
         "The disc recorder took 0 of the 2048000 bytes of the image."},
        // Stuck while the image flows: stopped at the stall limit (2 s here), the tool named.
        {"an image maker that stalls", "9,4,0", tools("stall", "exec 3>\"$5\"; head -c 100000 /dev/zero >&3; sleep 60"),
         "The image maker made no progress for 2 s and the burn was stopped"},
    };
    for (const auto& c : cases) {
        Hooks::Get().Reset();
        SVCDRecord engine(platform::Widen(c.toolFolder));
        engine.Scan();
        SVBurner burner;
        Select(engine, c.address, burner);
        // Each case lowers the stall limit to 2 s so the stalling case ends well inside the 30 s
        // bound.
        burner.stallLimit = 2s;
        const auto started = std::chrono::steady_clock::now();
        engine.Burn(burner, platform::Widen(folder), L"X");
        const auto end = AwaitEnd();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 30s) << c.name;
        // Every failure must end with flag 0 and a reason naming the cause, and leave no FIFO or
        // child process behind.
        EXPECT_EQ(end.first, 0) << c.name;
        EXPECT_NE(end.second.find(c.reason), std::string::npos) << c.name << ": " << end.second;
        ExpectNothingLeft();
    }
}

// Stand-in tools log their command lines: the reset ends before the size query, the image
// maker starts before the recorder, and each gets exactly the arguments of its contract.
TEST(BurnSequence, ToolsRunInOrderWithTheirArguments) {
    TempFolder temp;
    const std::string tools = temp / "tools", log = temp / "calls.log";
    std::filesystem::create_directories(tools);
    auto script = [&](const std::string& name, const std::string& body) {
        WriteFileBytes(tools + "/" + name, "#!/bin/sh\nprintf '" + name + "' >> '" + log +
                                               "'\nfor a in \"$@\"; do printf ' [%s]' \"$a\" >> '" + log + "'; done\necho >> '" + log +
                                               "'\n" + body + "\n");
        std::filesystem::permissions(tools + "/" + name, std::filesystem::perms::owner_all);
    };
    // On the write call the recorder reads its last argument, the track pipe, to the end; without
    // that the image maker could block writing.
    script("cdrecord", "case \"$1\" in -tsize=*) eval track=\\${$#}; cat \"$track\" > /dev/null;; esac");
    script("mkisofs",
           "case \"$*\" in *-print-size*) echo 'Total extents scheduled to be written = 77';;\n"
           "*) printf 'image' > \"$5\";; esac");
    Hooks::Get().Reset();
    SVBurner burner(platform::Widen(tools));
    burner.address = "9,0,0";
    burner.speed = 0;
    burner.finishedHook = Hooks::Finished;
    SVCDRecord engine(platform::Widen(tools));
    engine.Burn(burner, platform::Widen(temp / "My Disc"), L"Summer 2026");
    ASSERT_TRUE(Hooks::Get().WaitFinished(30s));
    std::vector<std::string> calls;
    // FIFO names under the private pipe folder change per run, so they are replaced with PIPE
    // before comparing.
    const std::regex pipe(platform::PrivatePipeFolder() + "/[a-j]+");
    std::stringstream lines(ReadFileBytes(log));
    for (std::string line; std::getline(lines, line);) calls.push_back(std::regex_replace(line, pipe, "PIPE"));
    // Expected order: drive reset, size query, image maker, then the recorder with the queried 77
    // sectors.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "cdrecord [-reset] [dev=9,0,0]",
                         "mkisofs [-dvd-video] [-print-size] [" + temp / "My Disc" + "]",
                         "mkisofs [-V] [Summer 2026] [-dvd-video] [-o] [PIPE] [" + temp / "My Disc" + "]",
                         "cdrecord [-tsize=77s] [-v] [speed=0] [gracetime=0] [dev=9,0,0] [PIPE]",
                     }));
}

// Labels the image maker takes: 32 bytes of plain ASCII at most, decided before any work.
TEST(DiscLabel, EveryLabelBecomesOneTheImageMakerTakes) {
    // Accents are folded to plain letters, other non-ASCII is dropped (leaving "DVD" if nothing
    // remains), blanks are trimmed and collapsed, and the result is cut to 32. The folded French
    // label is exactly 32 bytes, while its accented input narrows to more.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"HOLIDAY", L"HOLIDAY"},
        {L"summer 2026 (beach) & co.", L"summer 2026 (beach) & co."},
        {L"\u00C9T\u00C9 \u00C0 LA PLAGE TR\u00C8S TR\u00C8S LOIN OK", L"ETE A LA PLAGE TRES TRES LOIN OK"},
        {platform::Widen("caf\xE9 au lait"), L"caf au lait"},  // a Latin-1 byte of a name that is not UTF-8
        {L"\u65E5\u672C", L"DVD"},                             // nothing plain left
        {L"  two   blanks\t", L"two blanks"},
        {std::wstring(40, L'A'), std::wstring(32, L'A')},
        {L"", L""},  // no label: the image has none
    };
    for (const auto& [given, valid] : cases) {
        EXPECT_EQ(ValidDiscLabel(given), valid) << platform::Narrow(given);
        EXPECT_LE(platform::Narrow(ValidDiscLabel(given)).size(), 32u);
        // A note is produced exactly when the label had to change.
        EXPECT_EQ(DiscLabelNote(given, ValidDiscLabel(given)).empty(), given == valid);
    }
}

// An image is whole only when it is as large as the size query said and reads as a DVD-Video.
TEST(ImageCheck, WholeImagesOnly) {
    TempFolder temp;
    ASSERT_TRUE(MakeDvdFolder(temp / "dvd", 1));
    // Builds a genuine DVD-Video image with the system's genisoimage as the reference size and
    // content.
    ASSERT_EQ(std::system(("genisoimage -quiet -dvd-video -o '" + temp / "good.iso" + "' '" + temp / "dvd" + "'").c_str()), 0);
    const std::string good = ReadFileBytes(temp / "good.iso");
    WriteFileBytes(temp / "half.iso", good.substr(0, good.size() / 2));
    WriteFileBytes(temp / "zeros.iso", std::string(good.size(), '\0'));
    const auto size = static_cast<int64_t>(good.size());
    // A truncated file is reported by its size, all zeros as not ISO 9660, and an absent file as
    // not written.
    EXPECT_EQ(WhyImageIsBad(temp / "good.iso", size), "");
    EXPECT_NE(WhyImageIsBad(temp / "half.iso", size).find("bytes where"), std::string::npos);
    EXPECT_EQ(WhyImageIsBad(temp / "zeros.iso", size), "it is no ISO 9660 image");
    EXPECT_EQ(WhyImageIsBad(temp / "missing.iso", size), "it was not written");
}

// A drive whose disc query hangs is said not to answer, not to be empty.
TEST(MediumQuery, ADriveThatDoesNotAnswerIsSaidSo) {
    TempFolder temp;
    // A recorder that never answers; the 500 ms timeout must cut the query short.
    WriteFileBytes(temp / "cdrecord", "#!/bin/sh\nsleep 60\n");
    std::filesystem::permissions(temp / "cdrecord", std::filesystem::perms::owner_all);
    SVBurner burner(platform::Widen(temp.path()));
    burner.address = "9,0,0";
    burner.timeout = std::chrono::milliseconds(500);
    const auto started = std::chrono::steady_clock::now();
    SVCDRecord recorder;
    const SVMedia media = recorder.Inspect(burner);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // The query timing out gives `answered` false, and so the no-answer verdict, caption and
    // message, rather than an empty drive.
    EXPECT_FALSE(media.answered);
    EXPECT_EQ(JudgeMedium(media), MediumVerdict::noAnswer);
    EXPECT_EQ(MediumCaption(JudgeMedium(media)), L"DVD burner does not answer.");
    EXPECT_NE(MediumMessage(JudgeMedium(media), media).find(L"does not answer"), std::wstring::npos);
}

}  // namespace
