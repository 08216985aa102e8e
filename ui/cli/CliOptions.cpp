/*
 * Turns the command-line arguments into CliOptions and lays the given ones over the stored
 * settings. ParseCliOptions reads the command word first. It then walks the remaining arguments:
 * an argument starting with -- is looked up in kOptions, checked against the command's bit, given
 * its value and handed to Store, and any other argument becomes an absolute file path. CheckCount
 * then tests how many files the command received. ApplyOptions later copies only the options that
 * were set onto a VidorraSetting, and LabelFrom and VersionText supply a default disc label and
 * the version line.
 */
#include "ui/cli/CliOptions.h"

#include <filesystem>
#include <map>

#include "burning/DiscLabel.h"
#include "platform/TextCodec.h"
#include "settings/DiscChoices.h"
#include "version/SVVersion.h"

namespace {

// One bit per command, so an option's commands field is a mask. All is the five bits together:
// 1+2+4+8+16 = 31.
enum Commands : unsigned { compile = 1, burn = 2, blank = 4, info = 8, drives = 16, all = 31 };

struct OptionSpec {
    const char* name;
    bool takesValue;
    unsigned commands;
};

// Every option and the commands that take it.
const OptionSpec kOptions[] = {
    {"--tv", true, compile},
    {"--format", true, compile},
    {"--quality", true, compile},
    {"--folder", true, compile},
    {"--replace", false, compile | burn},
    {"--burn", false, compile},
    {"--no-burn", false, compile},
    {"--burner", true, compile | burn | blank},
    {"--speed", true, compile | burn},
    {"--label", true, compile | burn},
    {"--eject", false, compile | burn},
    {"--no-eject", false, compile | burn},
    {"--remove", false, compile | burn},
    {"--keep", false, compile | burn},
    {"--erase", false, compile | burn | blank},
    {"--iso", true, compile | burn},
    {"--dry-run", false, compile | burn},
    {"--json", false, all},
    {"--settings", true, all},
    {"--help", false, all},
};

// Returns zero for any word that is not a command, and both callers treat zero as an unknown
// command.
unsigned CommandBit(const std::string& command) {
    static const std::map<std::string, unsigned> bits = {
        {"compile", compile}, {"burn", burn}, {"blank", blank}, {"info", info}, {"drives", drives}};
    const auto found = bits.find(command);
    return found == bits.end() ? 0 : found->second;
}

// Leaves out untouched when the word is not one of the choices, so a rejected value never replaces
// an earlier one.
bool Choice(const std::map<std::string, uint8_t>& choices, const std::string& value, std::optional<uint8_t>& out) {
    const auto found = choices.find(value);
    if (found == choices.end()) return false;
    out = found->second;
    return true;
}

// Accepts only 1 to 9 decimal digits, so std::stoi cannot overflow: the largest, 999999999, fits
// in int32_t. Signs, spaces and empty values are refused, e.g. "-1" or "4x" return false.
bool Number(const std::string& value, int32_t& out) {
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(value);
    return true;
}

// The tools run in their own folder: a relative path would name another file.
std::wstring Absolute(const std::string& path) {
    // The error code keeps std::filesystem::absolute from throwing. On failure it returns an empty
    // path, which becomes an empty string.
    std::error_code ignored;
    return platform::Widen(std::filesystem::absolute(path, ignored).lexically_normal().string());
}

// Stores one option's value; false when the value is wrong.
bool Store(const std::string& name, const std::string& value, CliOptions& options) {
    // Each map turns an option word into the byte kept in the settings. Being static, the maps are
    // built once, on the first call.
    static const std::map<std::string, uint8_t> tv = {
        {"auto", Field(TvStandard::automatic)}, {"pal", Field(TvStandard::pal)}, {"ntsc", Field(TvStandard::ntsc)}};
    static const std::map<std::string, uint8_t> format = {
        {"auto", Field(ScreenFormat::automatic)}, {"4:3", Field(ScreenFormat::narrow4x3)}, {"16:9", Field(ScreenFormat::wide16x9)}};
    static const std::map<std::string, uint8_t> quality = {
        {"high", Field(Quality::high)}, {"standard", Field(Quality::standard)}, {"low", Field(Quality::low)}};
    int32_t number = 0;
    if (name == "--tv") return Choice(tv, value, options.videoFormat);
    if (name == "--format") return Choice(format, value, options.screenFormat);
    if (name == "--quality") return Choice(quality, value, options.quality);
    if (name == "--folder") {
        options.workingFolder = Absolute(value);
        return !value.empty();
    }
    if (name == "--burner") {
        if (!Number(value, number)) return false;
        options.burnerIndex = number;
        return true;
    }
    if (name == "--speed") {
        // Max is stored as speed 0 and a number as given: --speed 8 stores 8, while --speed=x
        // stores 0 but returns false, so parsing stops.
        const bool ok = value == "max" || Number(value, number);
        options.speed = value == "max" ? 0 : number;
        return ok;
    }
    if (name == "--label") {
        // The image maker refuses a longer volume label, after the whole compilation: say so now.
        options.label = platform::Widen(value);
        // Accented letters lose their accents on the disc; more than fits is refused now.
        return PlainLabelLength(*options.label) <= kMaxLabelBytes;
    }
    if (name == "--settings") {
        options.settingsFile = Absolute(value);
        return !value.empty();
    }
    if (name == "--iso") {
        options.iso = Absolute(value);
        return !value.empty();
    }
    // Value-less flags come in pairs that set one optional to true or false, so the later of, say,
    // --burn and --no-burn wins.
    if (name == "--burn" || name == "--no-burn") options.burn = name == "--burn";
    if (name == "--eject" || name == "--no-eject") options.eject = name == "--eject";
    if (name == "--remove" || name == "--keep") options.removeFiles = name == "--remove";
    if (name == "--replace") options.replace = true;
    if (name == "--erase") options.erase = true;
    if (name == "--dry-run") options.dryRun = true;
    if (name == "--json") options.json = true;
    if (name == "--help") options.help = true;
    // Value-less options always succeed. Unknown names never get here because the caller checks
    // kOptions first.
    return true;
}

// Each failing check overwrites the message of an earlier one. Compile and info need one file or
// more, burn exactly one, and blank and drives none.
bool CheckCount(const CliOptions& options, std::string& error) {
    const size_t count = options.files.size();
    const std::string& c = options.command;
    if ((c == "compile" || c == "info") && count == 0) error = c + " needs at least one file";
    if (c == "burn" && count == 0) error = "burn needs the DVD-Video folder to burn";
    if (c == "burn" && count > 1) error = "burn takes one folder; extra argument: " + platform::Narrow(options.files[1]);
    if ((c == "drives" || c == "blank") && count > 0) error = c + " takes no file; extra argument: " + platform::Narrow(options.files[0]);
    return error.empty();
}

}  // namespace

// Returns nullopt with error set at the first wrong argument. Help and version return at once,
// with no options read.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error) {
    CliOptions options;
    error.clear();
    // No arguments, or --help, -h or help alone, give the general help. Help followed by a word
    // asks for that command's page.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        options.command = "help";
        // "vidorra-cli help compile" is "vidorra-cli compile --help".
        if (args.size() > 1) {
            options.command = args[1];
            options.help = true;
        }
        // Only the path where help is followed by a word can name an unknown command here.
        if (options.help && CommandBit(options.command) == 0) {
            error = "unknown command '" + options.command + "'";
            return std::nullopt;
        }
        return options;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        options.command = "version";
        return options;
    }
    options.command = args[0];
    const unsigned bit = CommandBit(options.command);
    if (bit == 0) {
        error = "unknown command '" + options.command + "'";
        return std::nullopt;
    }
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument is a file when it does not start with -- or options have ended. Only the
        // first bare -- ends options, and a later one is kept as a file. Short forms such as -h
        // after a command are taken as files too.
        if (optionsEnded || arg.rfind("--", 0) != 0 || arg == "--") {
            if (arg == "--" && !optionsEnded) {
                optionsEnded = true;
            } else {
                options.files.push_back(Absolute(arg));
            }
            continue;
        }
        // The name is the text before the first =, so --label=a=b gives the value a=b.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionSpec* spec = nullptr;
        // Scans the whole table and keeps the last match, which with unique names is the only one.
        for (const OptionSpec& candidate : kOptions)
            if (name == candidate.name) spec = &candidate;
        if (!spec) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (!(spec->commands & bit)) {
            error = options.command + " takes no " + name;
            return std::nullopt;
        }
        std::string value;
        if (spec->takesValue) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even if it starts with --: --label
                // --json stores the label "--json".
                value = args[++i];
            } else {
                error = name + " needs a value";
                return std::nullopt;
            }
        } else if (equals != std::string::npos) {
            error = name + " takes no value";
            return std::nullopt;
        }
        if (!Store(name, value, options)) {
            error = "bad value for " + name + ": '" + value + "'" +
                    (name == "--label" ? " (at most " + std::to_string(kMaxLabelBytes) + " bytes)" : "");
            return std::nullopt;
        }
    }
    // Count checks are skipped under --help, so compile --help needs no file.
    if (!options.help && !CheckCount(options, error)) return std::nullopt;
    return options;
}

// Copies only the options that were given. Label, iso, replace, erase, dry-run, json and the
// settings file are not copied here.
void ApplyOptions(const CliOptions& options, VidorraSetting& settings) {
    if (options.videoFormat) settings.videoFormat = *options.videoFormat;
    if (options.screenFormat) settings.screenFormat = *options.screenFormat;
    if (options.quality) settings.quality = *options.quality;
    if (options.workingFolder) settings.workingFolder = *options.workingFolder;
    if (options.burn) settings.burnEnabled = *options.burn;
    if (options.eject) settings.eject = *options.eject;
    if (options.removeFiles) settings.removeFiles = *options.removeFiles;
    if (options.burnerIndex) settings.burnerIndex = *options.burnerIndex;
    if (options.speed) settings.burnerSpeed = *options.speed;
}

// Cuts a name longer than kMaxLabelBytes to at most that many bytes without splitting a UTF-8
// character.
std::string LabelFrom(const std::string& name) {
    if (name.size() <= kMaxLabelBytes) return name;
    size_t end = kMaxLabelBytes;
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// Loads the four version numbers through SVVersion and joins them with dots, ending with a
// newline.
std::string VersionText() {
    SVVersion version;
    version.Load();
    return "vidorra-cli " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.release) +
           "." + std::to_string(version.build) + "\n";
}
