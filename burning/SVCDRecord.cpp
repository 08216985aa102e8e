/*
 * Drives the recorder and image maker tools by command line. Scan runs a bus scan, parses each
 * device line into an SVBurner with a drive letter from the drive table, then keeps only the
 * burners that ReadCapabilities finds again by address. Inspect and ParseMedium read the medium,
 * Eject and Blank act on a drive, and Burn resets the drive, asks for the image size, opens a
 * relay pipe and hands both commands to StartBurnRuns. Each query sets commandLine just before its
 * Run.
 */
#include "burning/SVCDRecord.h"

#include <limits>

#include "authoring/SVMkisofsSizeCommand.h"
#include "burning/BurnRun.h"
#include "platform/CommandLine.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::wstring W(const std::string& text) { return platform::Widen(text); }

// Sectors of 2048 bytes in bytes; a count too large for 64 bits stays at the end of the range,
// as a stream read of the product would.
int64_t SectorsInBytes(int64_t sectors) {
    // The largest sector count whose product with 2048 still fits in int64_t.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 2048;
    // E.g. a count of 2^62 gives INT64_MAX instead of overflowing.
    if (sectors > limit) return std::numeric_limits<int64_t>::max();
    if (sectors < -limit) return std::numeric_limits<int64_t>::min();
    return sectors * 2048;
}

}  // namespace

std::wstring SVCDRecord::ToolPath(const std::wstring& toolFolder, const std::wstring& fileName) {
    // The folder gets a trailing backslash before the file name, and the whole path is quoted as
    // one argument.
    return platform::QuoteArgument(WithTrailingBackslash(toolFolder) + fileName);
}

void SVCDRecord::Scan() {
    commandLine = ToolPath(toolFolder, L"cdrecord") + L" -scanbus";
    const std::vector<std::string> lines = Run();
    // The recorder names the drive files it could not use; the front ends pass that on.
    scanProblems.clear();
    // Each line with " skipped: " is kept unchanged.
    for (const std::string& line : lines)
        if (line.find(" skipped: ") != std::string::npos) scanProblems.push_back(line);
    burners = ParseScanOutput(lines);
    // i advances only when a burner stays; an erase moves the next burner into slot i.
    for (size_t i = 0; i < burners.size();) {
        // ReadCapabilities looks the address up in burners and stores the speeds there; a false
        // means no entry had that address.
        SVBurner probe = burners[i];
        if (ReadCapabilities(probe)) {
            ++i;
        } else {
            burners.erase(burners.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

const SVBurner* SVCDRecord::BurnerAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= burners.size()) return nullptr;
    return &burners[static_cast<size_t>(index)];
}

std::vector<SVBurner> SVCDRecord::ParseScanOutput(const std::vector<std::string>& lines) {
    // No output at all skips building the drive table.
    if (lines.empty()) return {};
    DriveTable table = BuildDriveTable();
    return ParseScanOutput(lines, table);
}

std::vector<SVBurner> SVCDRecord::ParseScanOutput(const std::vector<std::string>& lines, DriveTable& table) const {
    std::vector<SVBurner> list;
    // Parsing starts at the third line, so the first two lines are never read as devices.
    for (size_t i = 2; i < lines.size(); ++i) ParseScanLine(lines[i], list, table);
    return list;
}

void SVCDRecord::ParseScanLine(const std::string& line, std::vector<SVBurner>& list, DriveTable& table) const {
    // A device line starts with a tab, and its address runs up to the second tab.
    if (line.empty() || line[0] != '\t') return;
    const size_t tab = line.find('\t', 1);
    if (tab == std::string::npos) return;
    const std::string address = line.substr(1, tab - 1);
    // Six single quotes must follow the address: the vendor sits between the first pair and the
    // product between the second; a line with fewer is skipped.
    size_t quotes[6];
    size_t from = tab;
    for (size_t& quote : quotes) {
        quote = line.find('\'', from);
        if (quote == std::string::npos) return;
        from = quote + 1;
    }
    const std::string vendor = line.substr(quotes[0] + 1, quotes[1] - quotes[0] - 1);
    const std::string product = line.substr(quotes[2] + 1, quotes[3] - quotes[2] - 1);
    // Only devices with "CD-ROM" after the sixth quote become burners.
    if (line.find("CD-ROM", quotes[5] + 1) == std::string::npos) return;

    std::string letter;
    // First pass: the drive whose "port,target,lun" text equals the scan address, e.g. port 1,
    // target 0, lun 0 matches "1,0,0"; PathId is not part of the text.
    for (size_t i = 0; i < table.size() && letter.empty(); ++i) {
        const ScsiAddressExt& r = table[i];
        const std::string text = std::to_string(r.PortNumber) + "," + std::to_string(r.TargetId) + "," + std::to_string(r.Lun);
        // The letter comes from the index, 'A' + 0 for drive A.
        if (r.hasAddress && r.isCdRom && text == address) letter = std::string(1, static_cast<char>('A' + i));
    }
    // Second pass, only when no address matched: the first CD-ROM without an address takes the
    // line.
    for (size_t i = 0; i < table.size() && letter.empty(); ++i) {
        if (table[i].isCdRom && !table[i].hasAddress) {
            letter = std::string(1, static_cast<char>('A' + i));
            table[i].isCdRom = false;  // not given to a later device line
        }
    }
    SVBurner burner(toolFolder);
    burner.stop = stop;
    // Queries of the new burner run with kQueryTimeout.
    burner.timeout = kQueryTimeout;
    burner.address = address;
    burner.driveLetter = letter;
    // E.g. letter D gives "[D] " before vendor and product; without a letter only vendor and
    // product remain.
    burner.displayName = (letter.empty() ? "" : "[" + letter + "] ") + vendor + " " + product;
    list.push_back(burner);
}

std::vector<SVBurnerSpeed> SVCDRecord::ParseSpeeds(const std::vector<std::string>& lines) {
    std::vector<SVBurnerSpeed> speeds;
    for (const std::string& line : lines) {
        // Only "Write Speed:" lines count; the value runs from after "==" (or from index 1 when
        // there is none) up to "x DVD" or the end of the line.
        if (!Contains(line, "Write Speed:")) continue;
        const size_t equals = line.find("==");
        const size_t start = equals == std::string::npos ? 1 : equals + 2;
        const size_t unit = line.find("x DVD");
        const size_t end = unit == std::string::npos ? line.size() : unit;
        const std::string value = start < end ? line.substr(start, end - start) : std::string();
        // A "NONE" value adds no speed.
        if (Contains(value, "NONE")) continue;
        // The number is clamped into the int32_t range before it is stored.
        const int64_t factor = platform::ClampInteger(platform::ExtractInteger(value), std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max());
        speeds.push_back({static_cast<int32_t>(factor)});
    }
    return speeds;
}

bool SVCDRecord::ReadCapabilities(SVBurner& burner) {
    // Only the first entry with the burner's address is queried; its speeds are stored in burners
    // and the entry is then copied into burner.
    for (SVBurner& entry : burners) {
        if (entry.address != burner.address) continue;
        commandLine = ToolPath(toolFolder, L"cdrecord") + L" -prcap -v dev=" + W(entry.address);
        entry.speeds = ParseSpeeds(Run());
        burner = entry;
        return true;
    }
    return false;
}

SVMedia SVCDRecord::ParseMedium(const std::vector<std::string>& lines) {
    SVMedia media;
    for (const std::string& line : lines) {
        // Later lines win: each matching line overwrites what an earlier one set.
        if (Contains(line, "Disk Is not erasable")) media.erasable = false;
        if (Contains(line, "Disk Is erasable")) media.erasable = true;
        // A status line without "complete" counts as blank.
        if (Contains(line, "disk status:")) media.blank = !Contains(line, "complete");
        // The media type is the text from index 26 on; a shorter line gives an empty type.
        if (Contains(line, "Mounted media type:")) media.mediaType = line.size() > 26 ? line.substr(26) : std::string();
        if (Contains(line, "phys size:...")) {
            // The number after index 13 is a count of sectors, turned into bytes by
            // SectorsInBytes.
            media.physicalSize = line.size() > 13 ? SectorsInBytes(platform::ExtractInteger(line.substr(13))) : 0;
        }
    }
    // A medium without a reported type counts as no disc, which JudgeMedium reads as insertDisc
    // when the medium is not blank.
    media.discPresent = media.mediaType.empty() ? 0 : 1;
    return media;
}

SVMedia SVCDRecord::Inspect(SVBurner& burner) {
    // A burner without a positive time-out gets kQueryTimeout.
    if (burner.timeout.count() <= 0) burner.timeout = kQueryTimeout;
    burner.commandLine = ToolPath(burner.toolFolder, L"cdrecord.exe") + L" -v -minfo -dev=" + W(burner.address);
    // Each line reaches the hook as it arrives; the burner's own runner settings come back after.
    const std::wstring prefix = burner.linePrefix;
    const TextCallback burnerOnLine = burner.onLine;
    burner.linePrefix = L"[cdr] ";
    burner.onLine = burner.lineHook;
    const std::vector<std::string> lines = burner.Run();
    burner.linePrefix = prefix;
    burner.onLine = burnerOnLine;
    SVMedia media = ParseMedium(lines);
    // A timed-out run sets answered to false, which JudgeMedium turns into noAnswer before it
    // looks at any other field.
    media.answered = !burner.LastRunTimedOut();
    return media;
}

void SVCDRecord::Eject(const SVBurner& burner) {
    // Runs on this object's runner, not the burner's, using the burner's tool folder and address.
    commandLine = ToolPath(burner.toolFolder, L"cdrecord") + L" -dev " + W(burner.address) + L" -eject";
    Run();
}

std::wstring SVCDRecord::ImageCommand(const std::wstring& toolFolder, const std::wstring& label, const std::string& pipe,
                                      const std::wstring& dvdFolder) {
    // The label is one quoted argument: blanks stay inside it and it can never add options.
    const std::wstring labelPart = label.empty() ? L"" : L" -V " + platform::QuoteArgument(label);
    // The pipe name is quoted only when needed, the DVD folder always.
    return ToolPath(toolFolder, L"mkisofs.exe") + labelPart + L" -dvd-video -o " + platform::QuoteArgumentIfNeeded(W(pipe)) + L"  " +
           platform::QuoteArgument(dvdFolder);
}

std::wstring SVCDRecord::WriteCommand(const SVBurner& burner, int32_t sectors, const std::string& pipe) {
    // The size goes as sectors with an "s" suffix, e.g. 2000000 sectors give -tsize=2000000s.
    return ToolPath(burner.toolFolder, L"cdrecord.exe") + L" -tsize=" + std::to_wstring(sectors) + L"s -v speed=" +
           std::to_wstring(burner.speed) + L" gracetime=0 dev=" + W(burner.address) + L" " + platform::QuoteArgumentIfNeeded(W(pipe));
}

void SVCDRecord::Blank(const SVBurner& burner) {
    // Runs on its own thread through StartRecorderRun with no line prefix; its end reaches
    // finishedHook.
    StartRecorderRun(burner, ToolPath(burner.toolFolder, L"cdrecord.exe") + L" gracetime=0 blank=fast -force dev=" + W(burner.address),
                     L"");
}

void SVCDRecord::Burn(const SVBurner& burner, const std::wstring& folder, const std::wstring& label) {
    // Every path handed to a tool is absolute: a relative one would depend on where it runs.
    const std::wstring dvdFolder = AbsolutePathOf(folder);
    SVCommandLineProcess reset(burner.toolFolder);
    reset.stop = burner.stop;
    reset.timeout = kQueryTimeout;
    // The reset runs synchronously first, with the stop flag and the query time-out.
    reset.RunSync(ToolPath(burner.toolFolder, L"cdrecord.exe") + L" -reset dev=" + W(burner.address));
    SVMkisofsSizeCommand size(burner.toolFolder);
    size.stop = burner.stop;
    // The size query gets the stop flag too; a stop during it is caught just below, before any
    // pipe exists.
    const int32_t sectors = size.GetImageSize(dvdFolder);
    if (burner.stop && burner.stop->Requested()) {
        if (burner.finishedHook) burner.finishedHook(0, L"The burn was stopped before anything was written.");
        return;
    }
    // Made on the heap because StartBurnRuns owns the relay from then on; it is deleted here only
    // when it is not Ready.
    auto* relay = new SVPipe;
    if (!relay->Ready()) {
        const std::wstring why = L"The image cannot be passed on: " + platform::Widen(relay->Problem()) + L".";
        delete relay;
        if (burner.finishedHook) burner.finishedHook(0, why);
        return;
    }
    // The sectors are widened to 64 bits before the product, e.g. 2000000 sectors give 4096000000
    // bytes, beyond the int32 range.
    StartBurnRuns(burner, relay, int64_t{sectors} * 2048, ImageCommand(burner.toolFolder, label, relay->input.name, dvdFolder),
                  WriteCommand(burner, sectors, relay->output.name));
}
