#pragma once
#include <string>

// The program's plain-text log: one entry per line, appended across runs, on disk as soon
// as Write returns. It lives in the application-data folder, "Quorvel/<exe>/<exe>.log".
// The file is close-on-exec: no tool the program starts inherits it.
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

private:
    std::wstring path;
    int fd = -1;
};
