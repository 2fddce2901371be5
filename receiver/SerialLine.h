#pragma once

#include <string>

namespace dm {

// The controller's end of a serial line: a pseudo-terminal made for the
// purpose, or a serial device. Either way the descriptor is raw 8N1 and
// non-blocking. Failures throw dm::Error naming the device.
class SerialLine {
public:
    // A new pseudo-terminal pair. The program opens path(); the terminal end
    // is held open too, so the line survives the program closing its port.
    static SerialLine openPseudoTerminal();
    // A serial device (a USB adapter, say) at the baud rate.
    static SerialLine openDevice(const std::string& path, int baud);

    SerialLine(SerialLine&& other) noexcept;
    SerialLine& operator=(SerialLine&&) = delete;
    ~SerialLine();

    int descriptor() const { return fd_; }
    const std::string& path() const { return path_; }

private:
    SerialLine(int fd, int terminal, std::string path)
        : fd_(fd), terminal_(terminal), path_(std::move(path)) {}

    int fd_ = -1;
    int terminal_ = -1;
    std::string path_;
};

} // namespace dm
