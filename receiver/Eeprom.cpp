/*
 * Keeps the whole EEPROM in memory and, when a path was given, mirrors it in a file. The
 * constructor creates or checks the file and loads it; from then on reads are served from memory
 * alone, while a write changes memory first and then the same bytes of the file. An fd_ of -1
 * marks the memory-only form and turns the file steps off.
 */
#include "receiver/Eeprom.h"

#include "base/Error.h"
#include "base/FileKind.h"
#include "base/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {

namespace {

constexpr std::uint8_t erased = 0xFF;

[[noreturn]] void fail(const std::string& path, const std::string& what, int error) {
    throw Error("EEPROM file " + path + ": " + what + ": " + std::strerror(error));
}

// The part of [address, address + count) that lies inside [0, size).
std::pair<std::size_t, std::size_t> inside(std::int64_t address, std::int64_t count,
                                           std::size_t size) {
    const auto end = static_cast<std::int64_t>(size);
    // A start below zero counts as wholly outside, even if the range would reach into the EEPROM.
    if (address < 0 || count <= 0 || address >= end)
        return {0, 0};
    // Comparing with the room left avoids the sum address + count, which could overflow. With 256
    // bytes, address 250 and count 10 give 6 bytes from 250.
    return {static_cast<std::size_t>(address),
            static_cast<std::size_t>(std::min(count, end - address))};
}

} // namespace

Eeprom::Eeprom(std::size_t size) : bytes_(size, erased) {}

Eeprom::Eeprom(std::size_t size, const std::string& path) : bytes_(size, erased), path_(path) {
    struct stat info {};
    // The kind is checked before opening, as merely opening a device can have effects. Only a
    // missing file is created; other errors are reported.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            fail(path, "cannot open", errno);
        try {
            writeFile(path, bytes_, Durability::Kept);
        } catch (const Error& e) {
            throw Error("EEPROM file " + path + ": " + e.what());
        }
    } else if (auto error = fileKindError("Cannot open file", path, info.st_mode)) {
        throw *error;
    }
    // O_NONBLOCK keeps the open from hanging should the path have become a pipe or device since
    // the check; the descriptor is therefore checked again below.
    fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        fail(path, "cannot open", errno);
    // A constructor that throws gets no destructor call, so the descriptor has to be closed here.
    try {
        if (::fstat(fd_, &info) != 0)
            fail(path, "cannot read its size", errno);
        if (auto error = fileKindError("Cannot open file", path, info.st_mode))
            throw *error;
        const auto stored = static_cast<std::size_t>(info.st_size);
        // A file of another size is another EEPROM's: padding or cutting it
        // would pass off its contents as this one's.
        if (stored != size)
            throw Error("EEPROM file " + path + " holds " + std::to_string(stored) + " bytes, " +
                        (stored > size ? "more" : "fewer") + " than the " + std::to_string(size) +
                        " of the EEPROM (give --eeprom " + std::to_string(stored) + ")");
        std::size_t done = 0;
        while (done < stored) {
            const ssize_t n =
                ::pread(fd_, bytes_.data() + done, stored - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(path, "cannot read", errno);
            // The file ended sooner than its size said; the remaining bytes stay erased.
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

Eeprom::~Eeprom() {
    if (fd_ >= 0)
        ::close(fd_);
}

// If the file fails, this throws with the new bytes already in memory. A write wholly outside
// touches neither memory nor disk.
std::size_t Eeprom::write(std::int64_t address, std::span<const std::uint8_t> data) {
    const auto [first, count] =
        inside(address, static_cast<std::int64_t>(data.size()), bytes_.size());
    if (count == 0)
        return 0;
    std::copy_n(data.begin(), count, bytes_.begin() + static_cast<std::ptrdiff_t>(first));
    std::size_t done = 0;
    while (fd_ >= 0 && done < count) {
        const ssize_t n = ::pwrite(fd_, bytes_.data() + first + done, count - done,
                                   static_cast<off_t>(first + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(path_, "cannot write", errno);
        done += static_cast<std::size_t>(n);
    }
    // What the controller stored survives a power cut, as an EEPROM's would.
    if (fd_ >= 0 && ::fdatasync(fd_) != 0)
        fail(path_, "cannot write", errno);
    return count;
}

// The result is a view of bytes_, not a copy: later writes show through it, and it must not
// outlive the EEPROM.
std::span<const std::uint8_t> Eeprom::read(std::int64_t address, std::int64_t count) const {
    const auto [first, length] = inside(address, count, bytes_.size());
    return std::span(bytes_).subspan(first, length);
}

} // namespace dm
