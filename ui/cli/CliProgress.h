#pragma once
#include <chrono>
#include <cstdio>
#include <string>

// Where a long job stands: the fraction done, the time it has taken, the time it still
// needs once the estimate has settled, and the item being worked on ("2/4 holiday.mp4").
struct ProgressPoint {
    double fraction = 0;
    double elapsed = 0;     // seconds
    double remaining = -1;  // seconds; -1 while not known
    int item = 0;           // 1-based; 0 when the job has no items
    int items = 0;
    std::string name;
};

// The clock of one stage: elapsed time and the remaining time, extrapolated from the pace
// so far and given only once the job is 5 % done or has run 5 s (earlier guesses swing).
class ProgressClock {
public:
    void Start();
    ProgressPoint At(double fraction, int item = 0, int items = 0, const std::string& name = "");
    double Elapsed() const;
    static bool Settled(double fraction, double elapsed) { return fraction >= 0.05 || elapsed >= 5; }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Progress drawn for a person: a bar redrawn in place on a terminal, a plain line every
// 10 % otherwise (logs, pipes).
class CliProgress {
public:
    CliProgress(FILE* stream, bool onTerminal) : out(stream), terminal(onTerminal) {}

    void Start(const std::string& label);
    void Update(double fraction, int item = 0, int items = 0, const std::string& name = "");
    void Finish();
    double Elapsed() const { return clock.Elapsed(); }

    // "Encoding 2/4 [#####-----]  50%  0:00:12, 0:01:05 left  holiday.mp4", cut to width.
    static std::string Bar(const std::string& label, const ProgressPoint& point, int barWidth, size_t lineWidth);
    // "Encoding: 50% (2/4 holiday.mp4), 0:00:12 elapsed, 0:01:05 left".
    static std::string Plain(const std::string& label, int percent, const ProgressPoint& point);
    // "1:02:03"
    static std::string Clock(double seconds);

private:
    FILE* out;
    bool terminal;
    std::string label;
    ProgressClock clock;
    ProgressPoint last;
    int lastPlainPercent = -1;
    bool drawn = false;
};
