#pragma once

// Runs a command-line program of the build in a folder, as a user would.

#include "tests/support/ScratchDir.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dm::test {

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs `program` with the arguments in `dir`, its standard output and error
// caught; with `oneProcessor` on the first processor the test may use, so that
// its threads take turns; with at most `addressSpace` bytes of address space;
// with files of at most `fileSize` bytes, a write past that failing as on a
// full disk; with threads of `stackSize` bytes of stack each, where that is
// set. A program that hangs is ended after two minutes.
inline ToolRun runTool(const char* program, const std::filesystem::path& dir,
                       std::vector<std::string> args, bool oneProcessor = false,
                       rlim_t addressSpace = RLIM_INFINITY, rlim_t fileSize = RLIM_INFINITY,
                       rlim_t stackSize = RLIM_INFINITY) {
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(program)};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 || ::chdir(dir.c_str()) != 0)
            ::_exit(99);
        cpu_set_t processors;
        if (oneProcessor && ::sched_getaffinity(0, sizeof processors, &processors) == 0) {
            int first = 0;
            while (!CPU_ISSET(first, &processors))
                ++first;
            CPU_ZERO(&processors);
            CPU_SET(first, &processors);
            if (::sched_setaffinity(0, sizeof processors, &processors) != 0)
                ::_exit(97);
        }
        const rlimit space{addressSpace, addressSpace};
        if (::setrlimit(RLIMIT_AS, &space) != 0)
            ::_exit(96);
        const rlimit size{fileSize, fileSize};
        if (fileSize != RLIM_INFINITY &&
            (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &size) != 0))
            ::_exit(95);
        const rlimit stack{stackSize, stackSize};
        if (stackSize != RLIM_INFINITY && ::setrlimit(RLIMIT_STACK, &stack) != 0)
            ::_exit(94);
        ::alarm(120); // a converter that hangs fails its test instead of stopping the run
        ::execv(argv[0], argv.data());
        ::_exit(98);
    }
    ToolRun result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = fileText(out);
    result.err = fileText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

} // namespace dm::test
