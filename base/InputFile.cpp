/*
 * Opens regular files for reading and hands out their bytes. Both ways in go through open(), which
 * checks the kind by name and again on the descriptor, then records the size; the object owns the
 * descriptor until it is destroyed or moved from. The whole-file readers open such an object and
 * pass it to readWithin, which applies the limit first to the recorded size and then to what was
 * read.
 */
#include "base/InputFile.h"

#include "base/Error.h"
#include "base/FileKind.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dm {

namespace {

constexpr const char* kCannotOpen = "Cannot open file";
} // namespace

// With missingIsError true, open() returns a file or throws, so the dereference never meets an
// empty optional.
InputFile::InputFile(const std::string& path) : InputFile(std::move(*open(path, true))) {}

std::optional<InputFile> InputFile::openIfPresent(const std::string& path) {
    return open(path, false);
}

std::optional<InputFile> InputFile::open(const std::string& path, bool missingIsError) {
    const auto missing = [&](int error) -> std::optional<InputFile> {
        // Only ENOENT counts as missing; a path denied by permissions throws even from
        // openIfPresent.
        if (error == ENOENT && !missingIsError)
            return std::nullopt;
        throw fileError(kCannotOpen, path, error);
    };
    // Looked at before opening: opening some devices already acts on them.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return missing(errno);
    if (auto error = fileKindError(kCannotOpen, path, info.st_mode))
        throw *error;
    // Not blocking, should a FIFO have taken the file's place meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return missing(errno);
    // Owns the descriptor from here on, so the throws below close it; the size is filled in once
    // fstat has given it.
    InputFile file(path, fd, 0);
    if (::fstat(fd, &info) != 0)
        throw fileError(kCannotOpen, path, errno);
    // The name may have come to mean another file since stat(), so the file actually opened is
    // checked too.
    if (auto error = fileKindError(kCannotOpen, path, info.st_mode))
        throw *error;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.size_ = static_cast<std::uint64_t>(info.st_size);
    return file;
}

InputFile::InputFile(std::string path, int fd, std::uint64_t size)
    : path_(std::move(path)), fd_(fd), size_(size) {}

InputFile::~InputFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Leaves -1 in the source, so only one of the two objects closes the descriptor.
InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

std::size_t InputFile::read(void* into, std::size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd_, into, n);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw fileError("Cannot read file", path_, errno);
    }
}

std::size_t InputFile::readAt(std::uint64_t offset, void* into, std::size_t n) {
    auto* to = static_cast<unsigned char*>(into);
    std::size_t done = 0;
    while (done < n) {
        // pread leaves the file position alone, so read() goes on where it was; a short count just
        // moves the start on.
        const ssize_t got = ::pread(fd_, to + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw fileError("Cannot read file", path_, errno);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

namespace {

// The rest of the file, refused whole when it is, or grows, past the limit.
std::string readWithin(InputFile& file, std::uint64_t limit) {
    const auto tooLarge = [&] {
        return fileError("Cannot read file", file.path(),
                         "It is larger than " + std::to_string(limit >> 20) + " MB");
    };
    if (file.size() > limit)
        throw tooLarge();
    // Takes up to limit + 1 bytes, so a file that grew past the limit after opening is refused
    // below instead of being cut.
    std::string text = readRest<std::string>(file, static_cast<std::size_t>(limit));
    if (text.size() > limit)
        throw tooLarge();
    return text;
}

} // namespace

std::string readFile(const std::string& path, std::uint64_t limit) {
    InputFile file(path);
    return readWithin(file, limit);
}

std::optional<std::string> readFileIfPresent(const std::string& path, std::uint64_t limit) {
    auto file = InputFile::openIfPresent(path);
    if (!file)
        return std::nullopt;
    return readWithin(*file, limit);
}

} // namespace dm
