/*
 * Implements the two ways a command reports what it does, text for a person and JSON lines for a
 * program. TextOutput prints the plan and messages, drawing a CliProgress bar for each stage, with
 * errors and warnings on standard error. JsonOutput prints every event on standard output as one
 * JSON object per line, tagged by "type" (plan, progress, message, result). A caller opens a stage
 * with StageStart, feeds it Progress calls and closes it with StageEnd. Both classes sit in an
 * unnamed namespace, so callers reach them through the Text and Json factories at the end.
 */
#include "ui/cli/CliOutput.h"

#include <nlohmann/json.hpp>

#include "platform/TextCodec.h"

namespace {

// Anything other than the three stages named here, "image" or an unknown name alike, is labelled
// "Image".
const char* StageLabel(const std::string& stage) {
    if (stage == "encoding") return "Encoding";
    if (stage == "erasing") return "Erasing";
    if (stage == "burning") return "Burning";
    return "Image";
}

// Example: 600 s spent on 1800 s of video gives ", 3.0x real time". The size part is left out when
// discBytes is 0. The speed part needs both durations positive, which also keeps the division away
// from zero.
std::string SummaryText(const CliSummary& s) {
    std::string text = "Done in " + CliProgress::Clock(s.seconds);
    if (s.discBytes > 0) text += ": " + SizeText(s.discBytes);
    if (s.videoSeconds > 0 && s.seconds > 0) {
        char speed[64];
        std::snprintf(speed, sizeof speed, ", %.1fx real time", s.videoSeconds / s.seconds);
        text += speed;
    }
    return text + ".";
}

// running is true only between StageStart and StageEnd: Progress outside a stage is dropped, and a
// message while it is true first ends the bar's line.
class TextOutput : public CliOutput {
public:
    explicit TextOutput(bool terminal) : progress(stdout, terminal) {}

    void Plan(const CliPlan& plan) override {
        std::fputs(PlanText(plan).c_str(), stdout);
        std::fflush(stdout);
    }
    void StageStart(const std::string& stage) override {
        progress.Start(StageLabel(stage));
        running = true;
    }
    void Progress(double fraction, int item, int items, const std::string& name) override {
        // Progress sent before StageStart or after StageEnd draws nothing.
        if (running) progress.Update(fraction, item, items, name);
    }
    void StageEnd() override {
        if (running) progress.Finish();
        running = false;
    }
    void Info(const std::string& text) override {
        EndLine();
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    void Error(const std::string& text) override {
        EndLine();
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    void Warning(const std::string& text) override {
        EndLine();
        std::fprintf(stderr, "warning: %s\n", text.c_str());
    }
    void ToolLine(const std::string&) override {}
    void Summary(const CliSummary& s) override {
        // Warnings are printed whatever the status; the "Done" line only when status is 0.
        for (const std::string& warning : s.warnings) Warning(warning);
        if (s.status == 0) Info(SummaryText(s));
    }
    double StageElapsed() const override { return progress.Elapsed(); }

private:
    // A message in the middle of a bar goes on a line of its own.
    void EndLine() {
        // running stays true, so the next Update draws the bar again on the line after the
        // message.
        if (!running) return;
        std::fprintf(stdout, "\n");
        std::fflush(stdout);
    }

    CliProgress progress;
    bool running = false;
};

using JsonValue = nlohmann::ordered_json;

// Bytes that are not valid UTF-8 after narrowing are replaced when Print dumps the line.
std::string Utf8(const std::wstring& text) { return platform::Narrow(text); }

class JsonOutput : public CliOutput {
public:
    // A single "plan" line. Compile-only keys are added only for "compile", and "burner" or
    // "image" only for their target, so a script sees only the keys that apply. An empty problem
    // or refusal becomes null, not "".
    void Plan(const CliPlan& p) override {
        JsonValue files = JsonValue::array();
        for (const CliPlan::File& f : p.files)
            files.push_back({{"path", Utf8(f.path)},
                             {"seconds", f.seconds},
                             {"width", f.width},
                             {"height", f.height},
                             {"aspect", f.aspect},
                             {"frameRate", {f.rateNum, f.rateDen}},
                             {"bytes", f.bytes},
                             {"problem", f.problem.empty() ? JsonValue(nullptr) : JsonValue(Utf8(f.problem))}});
        JsonValue plan = {{"type", "plan"},           {"command", p.command},     {"files", files},
                          {"folder", Utf8(p.folder)}, {"discBytes", p.discBytes}, {"capacityBytes", p.capacityBytes},
                          {"target", p.target},       {"label", Utf8(p.label)},   {"removeFolder", p.removeFolder},
                          {"eject", p.eject}};
        if (p.command == "compile") {
            plan["tv"] = p.tv;
            plan["tvAutomatic"] = p.tvAutomatic;
            plan["format"] = p.format;
            plan["formatAutomatic"] = p.formatAutomatic;
            plan["videoRate"] = p.videoRate;
            plan["frame"] = {p.frameWidth, p.frameHeight};
            plan["refusal"] = p.refusal.empty() ? JsonValue(nullptr) : JsonValue(Utf8(p.refusal));
        }
        if (p.target == "disc") plan["burner"] = {{"name", p.burner}, {"disc", p.disc}};
        if (p.target == "image") plan["image"] = Utf8(p.iso);
        Print(plan);
    }
    void StageStart(const std::string& name) override {
        stage = name;
        clock.Start();
        lastPercent = -1;
        // lastPercent was just reset to -1, so every stage starts with a 0 line.
        Progress(0, 0, 0, "");
    }
    void Progress(double fraction, int item, int items, const std::string& name) override {
        const ProgressPoint point = clock.At(fraction, item, items, name);
        // At most one line a percent: a script needs no more.
        const int percent = static_cast<int>(point.fraction * 100);
        // The percent is truncated, so fractions 0.501 and 0.509 both give 50 and only the first
        // is printed.
        if (percent == lastPercent) return;
        lastPercent = percent;
        JsonValue line = {{"type", "progress"}, {"stage", stage}, {"fraction", point.fraction}, {"elapsed", point.elapsed}};
        // null until ProgressClock::Settled holds (5 % done or 5 s run), and again at a fraction
        // of 0 or 1.
        line["remaining"] = point.remaining >= 0 ? JsonValue(point.remaining) : JsonValue(nullptr);
        if (point.items > 0) {
            line["item"] = point.item;
            line["items"] = point.items;
            line["name"] = point.name;
        }
        Print(line);
    }
    // If the last Progress already reached 100 %, the percent filter drops this closing line.
    void StageEnd() override { Progress(1.0, 0, 0, ""); }
    void Info(const std::string& text) override { Message("info", text); }
    void Error(const std::string& text) override { Message("error", text); }
    void Warning(const std::string& text) override { Message("warning", text); }
    void ToolLine(const std::string& text) override { Message("tool", text); }
    void Summary(const CliSummary& s) override {
        JsonValue result = {{"type", "result"},     {"status", s.status},       {"ok", s.status == 0},
                            {"seconds", s.seconds}, {"discBytes", s.discBytes}, {"warnings", s.warnings}};
        // The same condition as the text summary: speed is omitted rather than computed from a
        // zero duration.
        if (s.videoSeconds > 0 && s.seconds > 0) result["speed"] = s.videoSeconds / s.seconds;
        if (!s.folder.empty()) result["folder"] = Utf8(s.folder);
        if (!s.image.empty()) result["image"] = Utf8(s.image);
        Print(result);
    }
    double StageElapsed() const override { return clock.Elapsed(); }

private:
    void Message(const char* level, const std::string& text) { Print({{"type", "message"}, {"level", level}, {"text", text}}); }
    static void Print(const JsonValue& line) {
        // Names in other encodings than UTF-8 must not stop the output: such bytes are replaced.
        std::printf("%s\n", line.dump(-1, ' ', false, JsonValue::error_handler_t::replace).c_str());
        std::fflush(stdout);
    }

    std::string stage;
    ProgressClock clock;
    int lastPercent = -1;
};

}  // namespace

// terminal selects the bar redrawn in place, false the plain lines every 10 %.
std::unique_ptr<CliOutput> CliOutput::Text(bool terminal) { return std::make_unique<TextOutput>(terminal); }

std::unique_ptr<CliOutput> CliOutput::Json() { return std::make_unique<JsonOutput>(); }
