/*
 * Implements the clock of a stage and the two ways of printing its progress. ProgressClock::At
 * clamps the fraction and adds a remaining time once the estimate is settled. CliProgress::Start
 * resets the clock and draws 0 %, and Update prints each point either as a bar redrawn after a
 * carriage return or as a plain line at each new tenth. Finish prints the stage as complete and
 * ends the line.
 */
#include "ui/cli/CliProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"

namespace {

// NaN becomes 0; other values are held to 0..1.
double Clamped(double fraction) { return std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0); }

// floor keeps 0.999 at 99, so 100 % is shown only at 1.0.
int Percent(double fraction) { return static_cast<int>(std::floor(Clamped(fraction) * 100.0)); }

std::string Item(const ProgressPoint& point) {
    return point.items > 0 ? std::to_string(point.item) + "/" + std::to_string(point.items) : std::string();
}

}  // namespace

void ProgressClock::Start() { start = std::chrono::steady_clock::now(); }

double ProgressClock::Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }

ProgressPoint ProgressClock::At(double fraction, int item, int items, const std::string& name) {
    ProgressPoint point;
    point.fraction = Clamped(fraction);
    point.elapsed = Elapsed();
    point.item = item;
    point.items = items;
    point.name = name;
    // The tools work at a steady pace: the time so far, stretched over what is left.
    if (Settled(point.fraction, point.elapsed) && point.fraction > 0 && point.fraction < 1)
        point.remaining = point.elapsed * (1 - point.fraction) / point.fraction;
    return point;
}

std::string CliProgress::Clock(double seconds) { return platform::ClockText(seconds); }

std::string CliProgress::Bar(const std::string& label, const ProgressPoint& point, int barWidth, size_t lineWidth) {
    // Example: 0.5 on a 20-wide bar fills 10 '#' and leaves 10 '-'.
    const int filled = static_cast<int>(Clamped(point.fraction) * barWidth);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d%%", Percent(point.fraction));
    const std::string item = Item(point);
    std::string text = label + (item.empty() ? "" : " " + item) + " [" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(barWidth - filled), '-') + "] " + percent + "  " + Clock(point.elapsed);
    if (point.remaining >= 0) text += ", " + Clock(point.remaining) + " left";
    if (!point.name.empty()) text += "  " + point.name;
    // The name comes last, so it is the first thing the cut drops.
    if (text.size() > lineWidth) text.resize(lineWidth);
    return text;
}

std::string CliProgress::Plain(const std::string& label, int percent, const ProgressPoint& point) {
    std::string text = label + ": " + std::to_string(percent) + "%";
    const std::string item = Item(point);
    if (!item.empty()) text += " (" + item + (point.name.empty() ? "" : " " + point.name) + ")";
    text += ", " + Clock(point.elapsed) + " elapsed";
    if (point.remaining >= 0) text += ", " + Clock(point.remaining) + " left";
    return text;
}

void CliProgress::Start(const std::string& text) {
    label = text;
    clock.Start();
    lastPlainPercent = -1;
    drawn = false;
    Update(0.0);
}

void CliProgress::Update(double fraction, int item, int items, const std::string& name) {
    last = clock.At(fraction, item, items, name);
    if (terminal) {
        // Padding clears what a longer previous line left.
        std::fprintf(out, "\r%-79s", Bar(label, last, 20, 79).c_str());
        drawn = true;
    } else {
        // Rounds down to tens, so 37 % counts as 30 and at most one line prints per tenth.
        const int percent = Percent(fraction) / 10 * 10;
        if (percent == lastPlainPercent) return;
        lastPlainPercent = percent;
        std::fprintf(out, "%s\n", Plain(label, percent, last).c_str());
    }
    std::fflush(out);
}

void CliProgress::Finish() {
    // Keeps the item and name of the last update, with the time taken now and no remaining time.
    ProgressPoint end = last;
    end.fraction = 1.0;
    end.elapsed = clock.Elapsed();
    end.remaining = -1;
    // A bar is closed only if one was drawn; the plain 100 % line only if it was not printed
    // already.
    if (terminal && drawn) std::fprintf(out, "\r%-79s\n", Bar(label, end, 20, 79).c_str());
    if (!terminal && lastPlainPercent != 100) std::fprintf(out, "%s\n", Plain(label, 100, end).c_str());
    std::fflush(out);
}
