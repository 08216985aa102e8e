// The help texts of vidorra-cli: the overview and one page per command, with the defaults
// as they are for the user who asks.
#include <map>

#include "platform/TextCodec.h"
#include "settings/DiscChoices.h"
#include "ui/cli/CliOptions.h"

namespace {

// Suffix that shows the current default after an option's text, e.g. Now("pal") gives " [now:
// pal]".
std::string Now(const std::string& text) { return " [now: " + text + "]"; }

// Maps the stored TV byte back to its option word. A byte that TvStandardOf reads as automatic but
// that differs from the automatic field value is shown as "auto (unknown value)".
std::string TvText(uint8_t value) {
    const TvStandard tv = TvStandardOf(value);
    if (tv == TvStandard::automatic) return value == Field(TvStandard::automatic) ? "auto" : "auto (unknown value)";
    return tv == TvStandard::pal ? "pal" : "ntsc";
}
// Any value that is neither 4:3 nor 16:9 is shown as auto, with no mark for an unknown stored
// byte, unlike TvText.
std::string FormatText(uint8_t value) {
    const ScreenFormat format = ScreenFormatOf(value);
    return format == ScreenFormat::narrow4x3 ? "4:3" : format == ScreenFormat::wide16x9 ? "16:9" : "auto";
}
// Any quality other than standard or low is shown as high.
std::string QualityText(uint8_t value) {
    const Quality quality = QualityOf(value);
    return quality == Quality::standard ? "standard" : quality == Quality::low ? "low" : "high";
}
// Picks between the two option words, so a help line names the flag that matches the stored
// setting, e.g. eject or no-eject.
std::string YesNo(bool value, const char* yes, const char* no) { return value ? yes : no; }

// Closing paragraph of each command page. It says whether the shown defaults come from a settings
// file, and in both cases it prints the settings path narrowed to a std::string.
std::string Source(const CliDefaults& d) {
    return d.fromFile ? "Defaults come from your settings file (nothing is saved):\n  " + platform::Narrow(d.settingsPath)
                      : "No settings file yet: the program's defaults, the TV standard and the screen format\n"
                        "automatic. Nothing is saved. The window keeps its settings in\n  " +
                            platform::Narrow(d.settingsPath);
}

// Shared by the general usage and every command page. The numbers match the constants kOk through
// kCancelled that the command jobs return.
const char* const kExitStatus = R"(
Exit status:
  0  the job succeeded (with --dry-run: it would start)
  1  the compilation, the image or the burn failed, or the tools are missing
  2  the command line is wrong, or the --settings file is missing
  3  the disc cannot be used (no disc, not a DVD, holds data, too small) or no burner
  4  a file is not a video Vidorra can read, or not a DVD-Video folder
  5  the working folder or the image file exists (use --replace)
  130 cancelled (Ctrl-C)
)";

}  // namespace

// General usage, printed without a command. It depends on no settings, so unlike CommandUsage it
// takes no defaults and only appends the exit status table.
std::string CliUsage() {
    return std::string(R"(vidorra-cli: turn video files into a DVD-Video disc, without a desktop.

Usage:
  vidorra-cli compile [options] FILE...   encode FILEs into a DVD-Video folder, then burn it
  vidorra-cli burn [options] FOLDER       burn a DVD-Video folder made earlier
  vidorra-cli blank [options]             fast-blank a rewritable disc
  vidorra-cli info [--json] FILE...       what Vidorra reads from each file
  vidorra-cli drives [--json]             the burners, their speeds and the disc in each
  vidorra-cli COMMAND --help              the options of a command, with your defaults
  vidorra-cli --version

Options take their value as --opt VALUE or --opt=VALUE; -- ends the options.
Progress shows as a bar on a terminal, as plain lines otherwise; --json prints JSON instead.
)") + kExitStatus;
}

// Builds one command's page from d.settings, so each option shows its current default. Any command
// string other than compile, burn, blank or info, including an unknown one, falls through to the
// drives page.
std::string CommandUsage(const std::string& command, const CliDefaults& d) {
    const VidorraSetting& s = d.settings;
    // Compile, burn and blank all share the burner line. discLines adds speed, eject and erase,
    // which blank does not take.
    const std::string burnerLine =
        "  --burner N          burner number as `vidorra-cli drives` lists it (from 0)" + Now(std::to_string(s.burnerIndex)) + "\n";
    // The current speed is printed as the raw stored number, and Store keeps --speed max as 0.
    const std::string discLines = burnerLine + "  --speed N|max       write speed factor; max: the fastest the burner offers" +
                                  Now(std::to_string(s.burnerSpeed)) + "\n  --eject|--no-eject  open the tray when the burn is done" +
                                  Now(YesNo(s.eject, "eject", "no-eject")) +
                                  "\n  --erase             agree to erase a rewritable disc that holds data (never done without it)\n";
    // Shared only by compile, burn and blank. Info and drives print their own shorter wording for
    // the same two options.
    const std::string common =
        "  --json              JSON lines instead of text (see docs/cli-json.md)\n"
        "  --settings FILE     another settings file (it must exist)\n";
    std::string text;
    if (command == "compile") {
        text =
            "Usage: vidorra-cli compile [options] FILE...\n"
            "Encodes the FILEs, in this order, into one DVD-Video folder, then burns it (or writes\n"
            "an image with --iso). A plan comes first: the files, the formats, the size on the disc.\n\n"
            "  --tv auto|pal|ntsc         TV standard (auto: the first video decides)" +
            Now(TvText(s.videoFormat)) + "\n  --format auto|4:3|16:9     screen format (auto: the first video decides)" +
            Now(FormatText(s.screenFormat)) + "\n  --quality high|standard|low  scaler quality" + Now(QualityText(s.quality)) +
            "\n  --folder DIR        the folder that receives VIDEO_TS (default: a folder named after\n"
            "                      the first video in " +
            platform::Narrow(s.workingFolder) +
            ")\n  --replace           delete an existing working folder (or image file) first\n"
            "  --burn|--no-burn    burn after compiling, or compile only" +
            Now(YesNo(s.burnEnabled, "burn", "no-burn")) + "\n" + discLines +
            "  --label TEXT        disc label, at most 32 bytes (default: the first video's name)\n"
            "  --remove|--keep     delete the working folder after a successful burn or image" +
            Now(YesNo(s.removeFiles, "remove", "keep")) +
            "\n  --iso FILE          write the disc image to FILE instead of burning (no drive needed)\n"
            "  --dry-run           print the plan and stop with the status the run would have\n" +
            common;
    } else if (command == "burn") {
        // Burn reuses discLines, so its burner, speed, eject and erase lines show the same
        // defaults as compile's.
        text =
            "Usage: vidorra-cli burn [options] FOLDER\n"
            "Burns a DVD-Video folder made earlier (it holds VIDEO_TS), or writes its image with --iso.\n\n" +
            discLines +
            "  --label TEXT        disc label, at most 32 bytes (default: the folder's name)\n"
            "  --remove|--keep     delete the folder after a successful burn [now: keep]\n"
            "  --iso FILE          write the disc image to FILE instead of burning\n"
            "  --replace           replace an existing image file\n"
            "  --dry-run           print the plan and stop with the status the run would have\n" +
            common;
    } else if (command == "blank") {
        // Blank gets only the burner line of the disc options. Here --erase means skipping the
        // question, not permission to erase a disc that holds data.
        text = "Usage: vidorra-cli blank [options]\nFast-blanks the rewritable disc in a burner (never a DVD+RW, which needs none).\n\n" +
               burnerLine + "  --erase             do it without asking\n" + common;
    } else if (command == "info") {
        text =
            "Usage: vidorra-cli info [options] FILE...\nWhat Vidorra reads from each file: duration, picture, frame rate.\n\n"
            "  --json              one JSON document\n  --settings FILE     another settings file\n";
    } else {
        text =
            "Usage: vidorra-cli drives [options]\nThe burners, the speeds they offer and the disc in each.\n\n"
            "  --json              one JSON document\n  --settings FILE     another settings file\n";
    }
    // Every command page ends with where its defaults come from and then the exit status table.
    return text + "\n" + Source(d) + "\n" + kExitStatus;
}
