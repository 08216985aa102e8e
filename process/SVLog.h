#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The program's plain-text log: one entry per line, appended across runs, on disk as soon
// as Write returns. It lives in the application-data folder, "Quorvel/<exe>/<exe>.log".
// The file is close-on-exec: no tool the program starts inherits it. Only a regular file is
// opened (never waited for), each line is cut at kMostLineBytes and a run adds at most
// kMostRunBytes; a log of kRotateBytes is kept as "<log>.1" and a new one begun. A write
// that fails ends the log, never the program.
class SVLog {
public:
    SVLog();
    explicit SVLog(const std::wstring& logPath);
    virtual ~SVLog();
    SVLog(const SVLog&) = delete;
    SVLog& operator=(const SVLog&) = delete;

    void Write(const std::wstring& text);
    const std::wstring& Path() const { return path; }

    static std::wstring DefaultPath();
    bool Open() const { return fd >= 0; }

    static constexpr size_t kMostLineBytes = 4096;
    static constexpr uint64_t kMostRunBytes = uint64_t{64} << 20;
    static constexpr uint64_t kRotateBytes = uint64_t{2} << 30;

private:
    void Close();

    std::wstring path;
    int fd = -1;
    uint64_t written = 0;
};
