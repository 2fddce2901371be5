#pragma once

#include <cstdio>
#include <string>

namespace dm::test {

// What a shell command printed (standard output and error together) and its
// status as pclose() gives it (0 for success).
struct CommandRun {
    int status;
    std::string output;
};

inline CommandRun run(const std::string& command) {
    CommandRun result{-1, {}};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    result.status = ::pclose(pipe);
    return result;
}

} // namespace dm::test
