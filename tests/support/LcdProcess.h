#pragma once

// dotmason-lcd run by a test: started with its options, its printed lines
// collected, stopped with a signal. Header only, for tests of every folder.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace dm::test {

class LcdProcess {
public:
    LcdProcess(const std::string& program, std::vector<std::string> options) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> args{program};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int failed =
            ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
        if (failed != 0)
            throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
    }
    ~LcdProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
    }
    LcdProcess(const LcdProcess&) = delete;
    LcdProcess& operator=(const LcdProcess&) = delete;

    // Waits for a printed line that starts with the text and gives it whole
    // (empty when the time is up or the program ended).
    std::string waitForLine(const std::string& start, int milliseconds = 10000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            for (std::size_t from = seen_;;) {
                const std::size_t end = output_.find('\n', from);
                if (end == std::string::npos)
                    break;
                const std::string line = output_.substr(from, end - from);
                from = end + 1;
                seen_ = from;
                if (line.starts_with(start))
                    return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 || !readSome(static_cast<int>(left)))
                return {};
        }
    }

    // Sends the signal, waits for the end and gives the exit status (-1 when
    // it did not exit normally). The rest of its output is collected.
    int stop(int signal = SIGTERM) {
        ::kill(pid_, signal);
        while (readSome(10000)) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

private:
    bool readSome(int milliseconds) {
        pollfd fd{out_, POLLIN, 0};
        if (::poll(&fd, 1, milliseconds) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
    std::size_t seen_ = 0;
};

// The program's end of the line, opened by its path as a serial port is.
class ProgramEnd {
public:
    explicit ProgramEnd(const std::string& path, bool flowControl = true) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        if (flowControl)
            tio.c_iflag |= IXON;
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~ProgramEnd() { ::close(fd_); }
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    void send(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw std::runtime_error(std::string("write failed: ") + std::strerror(errno));
            done += static_cast<std::size_t>(n);
        }
    }
    // What the receiver sent back, once it ends in the character and nothing
    // more comes for quietMilliseconds. The wait for that character may take
    // up to ten seconds: its way here is slow on a loaded machine.
    std::string receiveUntil(char last, int quietMilliseconds) {
        std::string got;
        pollfd fd{fd_, POLLIN, 0};
        const auto wait = [&] {
            return !got.empty() && got.back() == last ? quietMilliseconds : 10000;
        };
        while (::poll(&fd, 1, wait()) > 0) {
            char buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int fd_ = -1;
};

} // namespace dm::test
