// The encoder tool: information mode ("-i FILE") and DVD conversion mode, over libavformat
// and the real ffmpeg.
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/DiscConversion.h"
#include "tools/EncoderContract.h"
#include "tools/MediaProbe.h"
#include "tools/ToolSupport.h"

namespace {

// One process that opens the file once: the lines a user sees, then the block, whose values
// come from the library's structures (nothing a file name holds can forge them).
int Information(const std::string& file) {
    const tools::MediaFacts facts = tools::ReadMediaFacts(file);
    for (const std::string& line : tools::StandardInfoLines(facts.dump)) tools::PrintLine(line);
    if (!facts.opened) tools::PrintLine("ffmpeg: the file cannot be read: " + facts.error);
    const std::vector<std::string> block = tools::InfoBlock(facts.video, facts.audioChannels);
    for (const std::string& line : block) tools::PrintLine(line);
    if (!facts.problem.empty()) tools::PrintLine("[sorvane info]problem=" + facts.problem);
    tools::PrintLine("[sorvane end info]");
    return block.empty() ? 1 : 0;
}

int Convert(const std::vector<std::string>& args) {
    std::string error;
    const auto conversion = tools::ParseConversion(args, error);
    if (!conversion) return tools::Fail("ffmpeg: unsupported command line: " + error);
    const std::string ffmpeg = tools::FindRealTool("ffmpeg");
    if (ffmpeg.empty()) return tools::Fail("ffmpeg: the real ffmpeg is not installed", 127);
    const tools::SourceTraits source = tools::TraitsOf(tools::ReadMediaFacts(conversion->input));
    const int channels = tools::TitleChannels(std::getenv(tools::kTitleChannelsVariable));
    // The encoder's last message usually says why it failed; the summary repeats it. A
    // progress line would not do: the program reads any line with "time=" as progress.
    std::string lastMessage;
    const tools::RunResult run =
        tools::RunTool(tools::RealConversionCommand(*conversion, ffmpeg, source, channels), {}, [&](const std::string& line) {
            tools::PrintLine(tools::WithTimeInSeconds(line));
            if (line.find("time=") == std::string::npos) lastMessage = line;
        });
    if (!run.started) return tools::Fail("ffmpeg: the real ffmpeg could not be started", 127);
    if (run.status != 0) {
        tools::PrintLine("ffmpeg: the encode failed (status " + std::to_string(run.status) + ")" +
                         (lastMessage.empty() ? "" : ": " + lastMessage));
    }
    return run.status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const int ready = tools::ReadinessCheck(args, "ffmpeg", {"ffmpeg"}); ready >= 0) return ready;
    if (args.size() == 2 && args[0] == "-i") return Information(args[1]);
    return Convert(args);
}
