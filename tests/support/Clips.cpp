/*
 * Builds test media and runs shell commands for the tests, all through the shell via std::system
 * or popen. MakeClip and MakeDvdFolder each assemble one command line and report success only on
 * exit status 0. ShellOutput and CommandOutput share one pipe reader and differ only in where
 * standard error goes.
 */
#include "tests/support/Clips.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

bool MakeClip(const std::string& path, const ClipSpec& spec) {
    std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=" + std::to_string(spec.width) + "x" +
                          std::to_string(spec.height) + ":rate=" + spec.rate + ":duration=" + std::to_string(spec.seconds);
    if (spec.audio) command += " -f lavfi -i sine=frequency=440:duration=" + std::to_string(spec.seconds);
    // The path is wrapped in single quotes for the shell, and ffmpeg picks the container from the
    // path's own extension.
    command += " -vf setsar=" + spec.sar + " -pix_fmt yuv420p '" + path + "' 2>&1";
    return std::system(command.c_str()) == 0;
}

namespace {

std::string Output(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    // When the pipe cannot be opened the result is empty and status is left as it was.
    if (!pipe) return output;
    // Reads in 64 KiB chunks and appends exactly n bytes each time, so zero bytes are kept and
    // binary output survives.
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int ended = ::pclose(pipe);
    // Gives an exit status only when the shell exited normally, and -1 when it was ended by a
    // signal.
    if (status) *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    return output;
}

}  // namespace

std::string ShellOutput(const std::string& command, int* status) { return Output(command + " 2>&1", status); }

std::string CommandOutput(const std::string& command) { return Output(command + " 2>/dev/null", nullptr); }

bool MakeDvdFolder(const std::string& folder, double seconds) {
    const std::string mpg = folder + ".mpg", xml = folder + ".xml";
    const std::string length = std::to_string(seconds);
    // This is one && chain, so any failing step stops the rest and the function returns false,
    // leaving the .mpg and .xml beside the folder. dvdauthor -x writes the title set, and -T then
    // writes the table of contents.
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=352x288:rate=25:duration=" + length +
                                " -f lavfi -i sine=duration=" + length + " -target pal-dvd -aspect 4:3 '" + mpg + "' && " +
                                "printf '<dvdauthor><titleset><titles><pgc><vob file=\"%s\" /></pgc></titles></titleset></dvdauthor>' '" +
                                mpg + "' > '" + xml + "' && VIDEO_FORMAT=PAL dvdauthor -o '" + folder + "' -x '" + xml +
                                "' >/dev/null 2>&1 && VIDEO_FORMAT=PAL dvdauthor -o '" + folder + "' -T >/dev/null 2>&1 && rm -f '" + mpg +
                                "' '" + xml + "'";
    return std::system(command.c_str()) == 0;
}
