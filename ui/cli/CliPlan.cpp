/*
 * Builds the plan of a compilation from the application object's movies and settings, and renders
 * any plan as text. CompilePlan records each movie's probe results and file size, and resolves the
 * automatic TV standard and screen format. It takes the video rate and frame width from the
 * disc-fit judgement. PlanText turns a plan into a numbered file list followed by aligned rows,
 * choosing the rows by command and target.
 */
#include "ui/cli/CliPlan.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include "authoring/DiscFit.h"
#include "authoring/EncodingParameters.h"
#include "authoring/ProbeProblem.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "settings/DiscChoices.h"
#include "settings/PathHelpers.h"
#include "ui/cli/CliProgress.h"

namespace {

// A file that stat cannot read counts as 0 bytes instead of failing the plan.
uint64_t FileBytes(const std::wstring& path) {
    struct stat info {};
    return ::stat(platform::Narrow(path).c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// Example: 30000/1001 gives "29.97 fps" and 25/1 gives "25 fps". With a denominator of 0 or less,
// the numerator is shown as it is.
std::string Fps(int num, int den) {
    if (den <= 0) return std::to_string(num) + " fps";
    char text[32];
    std::snprintf(text, sizeof text, "%.4g fps", static_cast<double>(num) / den);
    return text;
}

// Matching allows 0.02 either way, so 1.78 reads "16:9" while 1.85 reads "1.85:1".
std::string AspectName(float aspect) {
    if (std::fabs(aspect - 16.0f / 9.0f) < 0.02f) return "16:9";
    if (std::fabs(aspect - 4.0f / 3.0f) < 0.02f) return "4:3";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f:1", aspect);
    return text;
}

// Pads the name to 13 characters after two spaces so that the values line up in one column.
std::string Row(const char* name, const std::string& value) {
    char text[32];
    std::snprintf(text, sizeof text, "  %-13s", name);
    return text + value + "\n";
}

}  // namespace

std::string SizeText(uint64_t bytes) { return platform::ByteSizeText(bytes); }

CliPlan CompilePlan(Vidorra& vidorra, const CliOptions& options, const std::wstring& folder) {
    CliPlan plan;
    plan.command = "compile";
    std::vector<SVDVDAuthorMovie> movies;
    for (int i = 0; i < vidorra.MovieCount(); ++i) {
        const SVDVDAuthorMovie& movie = vidorra.GetMovie(i);
        movies.push_back(movie);
        plan.files.push_back({vidorra.GetMovieFileName(i), movie.duration, movie.width, movie.height, movie.aspectRatio, movie.frameRateNum,
                              movie.frameRateDen, FileBytes(vidorra.GetMovieFileName(i)), ProbeProblemText(movie)});
    }
    const VidorraSetting& s = vidorra.settings;
    const uint8_t tv = encoding::ResolveVideoFormat(s.videoFormat, movies);
    const encoding::DiscFit fit = encoding::JudgeDiscFit(movies);
    // The half-width frame is 4:3 only, as the compilation makes it.
    const ScreenFormat format = fit.frameWidth == encoding::kHalfFrameWidth
                                    ? ScreenFormat::narrow4x3
                                    : ScreenFormatOf(encoding::ResolveScreenFormat(s.screenFormat, movies));
    const bool pal = TvStandardOf(tv) == TvStandard::pal;
    plan.tv = pal ? "PAL" : "NTSC";
    plan.format = format == ScreenFormat::wide16x9 ? "16:9" : "4:3";
    plan.tvAutomatic = TvStandardOf(s.videoFormat) == TvStandard::automatic;
    plan.formatAutomatic = ScreenFormatOf(s.screenFormat) == ScreenFormat::automatic;
    plan.videoRate = fit.videoRate;
    plan.frameWidth = fit.frameWidth;
    // The height follows the TV standard alone: 576 for PAL, 480 for NTSC, whatever the frame
    // width.
    plan.frameHeight = pal ? 576 : 480;
    plan.refusal = fit.Problem();
    // A refused compilation plans 0 bytes, so the disc size row shows nothing to write.
    plan.discBytes = fit.Refused() ? 0 : fit.EstimatedBytes();
    // A compilation is always measured against a single-layer DVD, 4,707,319,808 bytes.
    plan.capacityBytes = kSingleLayerBytes;
    plan.folder = folder;
    plan.iso = options.iso.value_or(L"");
    // An image path wins over the burn setting; with neither, the result stays in the working
    // folder.
    plan.target = options.iso ? "image" : s.burnEnabled ? "disc" : "folder";
    plan.label = vidorra.discLabel;
    // The folder is removed only when it is not itself the result.
    plan.removeFolder = plan.target != "folder" && s.removeFiles;
    plan.eject = plan.target == "disc" && s.eject;
    return plan;
}

std::string PlanText(const CliPlan& plan) {
    std::string text = "Plan\n";
    for (size_t i = 0; i < plan.files.size(); ++i) {
        const CliPlan::File& f = plan.files[i];
        char line[512];
        // The buffer is 512 bytes; snprintf cuts a longer entry there.
        if (!f.problem.empty()) {
            // Nothing was learnt of it: no row of zeros, the reason.
            std::snprintf(line, sizeof line, "  %zu  %s\n     %s\n", i + 1, platform::Narrow(FileNameOf(f.path)).c_str(),
                          platform::Narrow(f.problem).c_str());
        } else {
            std::snprintf(line, sizeof line, "  %zu  %s\n     %s  %dx%d %s  %s  %s\n", i + 1, platform::Narrow(FileNameOf(f.path)).c_str(),
                          CliProgress::Clock(f.seconds).c_str(), f.width, f.height, AspectName(f.aspect).c_str(),
                          Fps(f.rateNum, f.rateDen).c_str(), SizeText(f.bytes).c_str());
        }
        text += line;
    }
    if (plan.command == "compile") {
        text += Row("TV standard", plan.tv + (plan.tvAutomatic ? " (automatic, from the first video)" : ""));
        // For the half-width frame, the screen row gives that reason instead of the automatic
        // note.
        const bool half = plan.frameWidth == encoding::kHalfFrameWidth;
        text += Row("Screen", plan.format + (half                   ? " (the half-width frame is 4:3 only)"
                                             : plan.formatAutomatic ? " (automatic, from the first video)"
                                                                    : ""));
        if (!plan.refusal.empty()) {
            text += Row("Video rate", "none: " + platform::Narrow(plan.refusal));
        } else {
            // The rate is divided by 1024: 5,120,000 bits a second shows as "5000 kbit/s".
            text += Row("Video rate", std::to_string(plan.videoRate / 1024) + " kbit/s" +
                                          (half ? ", " + std::to_string(plan.frameWidth) + "x" + std::to_string(plan.frameHeight) +
                                                      " frame (half the width, so that the length fits)"
                                                : ""));
        }
    }
    char share[64];
    // Example: 4,000,000,000 bytes of a single-layer DVD gives " (85.0 %)". A zero capacity gives
    // 0.0 instead of a division by zero.
    std::snprintf(share, sizeof share, " (%.1f %%)", plan.capacityBytes ? 100.0 * plan.discBytes / plan.capacityBytes : 0.0);
    text += Row("Disc size", (plan.command == "compile" ? "up to about " : "") + SizeText(plan.discBytes) + " of " +
                                 SizeText(plan.capacityBytes) + share + (plan.discBytes > plan.capacityBytes ? "  TOO BIG" : ""));
    if (plan.target == "disc") text += Row("Burner", plan.burner + (plan.disc.empty() ? "" : ", " + plan.disc));
    if (plan.target == "image") text += Row("Image", platform::Narrow(plan.iso));
    // The volume label only matters on a disc or an image, so a folder run omits it.
    if (plan.target != "folder") text += Row("Label", platform::Narrow(plan.label));
    text += Row("Folder", platform::Narrow(plan.folder) + (plan.removeFolder ? "  (removed afterwards)" : "  (kept)"));
    if (plan.target == "disc") text += Row("Afterwards", plan.eject ? "the tray opens" : "the tray stays closed");
    return text;
}
