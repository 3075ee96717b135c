#pragma once
// Runs a shell command for a test (the Mono peers, the game's executable) and collects what it
// printed on stdout with its exit status.
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

namespace testsupport {

struct ProcessResult {
    int Status = -1;  // the exit status; -1 when it could not run or did not exit
    std::string Out;
};

inline ProcessResult Shell(const std::string& command) {
    ProcessResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// One shell word, whatever the path holds.
inline std::string Quote(const std::filesystem::path& p) {
    std::string out = "'";
    for (char c : p.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline bool HasTool(const std::string& name) {
    return Shell("command -v " + Quote(name) + " >/dev/null 2>&1").Status == 0;
}

}  // namespace testsupport
