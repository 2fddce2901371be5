#include "base/OutputFile.h"

#include "base/Error.h"
#include "base/FileKind.h"
#include "base/TemporaryFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
constexpr std::size_t kSmallBuffer = std::size_t{16} << 10;
constexpr const char* kCannotCreate = "Cannot create file";
constexpr const char* kCannotWrite = "Cannot write file";

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int writeAll(int fd, const char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t written = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        size -= static_cast<std::size_t>(written);
        if (at >= 0)
            at += written;
    }
    return 0;
}

// Gives the file back the size it had, should it have grown.
void shrinkTo(int fd, off_t size) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > size)
        ::ftruncate(fd, size);
}

// Reserves room on disk for length bytes at offset, so the writes that follow
// cannot run out of space half-way; 0 or the error number. A reservation that
// fails gives the file back its old size.
int reserve(int fd, off_t offset, std::size_t length, off_t oldSize) {
    if (length == 0)
        return 0;
    const int error = ::posix_fallocate(fd, offset, static_cast<off_t>(length));
    if (error != 0)
        shrinkTo(fd, oldSize);
    return error;
}

// The process's file creation mask, read without changing it where the
// system tells it (setting it to read it races with other threads creating
// files).
mode_t creationMask() {
    char text[4096];
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd < 0 ? -1 : ::read(fd, text, sizeof text - 1);
    if (fd >= 0)
        ::close(fd);
    if (n > 0) {
        text[n] = '\0';
        if (const char* line = std::strstr(text, "\nUmask:"))
            return static_cast<mode_t>(std::strtoul(line + 8, nullptr, 8) & 0777);
    }
    const mode_t old = ::umask(022);
    ::umask(old);
    return old;
}

// Whether a file opened without a name can be given one: through its entry in
// /proc, which needs no privilege.
bool canNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// A file in the folder that has no name yet, readable by its owner only; -1
// where the folder's file system makes none.
int openUnnamed(const std::string& folder) {
    if (!canNameUnnamedFiles())
        return -1;
    return ::open(folder.empty() ? "." : folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
}

// Gives the unnamed file open as fd the name; 0 or the error number.
int nameUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                            : errno;
}

// Flushes the folder's entries to the disk, so a rename in it survives a power cut.
int syncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    return error;
}

} // namespace

OutputFile::OutputFile(std::string target, Durability durability)
    : OutputFile(std::move(target), kCannotWrite, durability) {}

OutputFile::OutputFile(std::string target, std::string_view writeFailure, Durability durability)
    : target_(std::move(target)), writeFailure_(writeFailure), durability_(durability) {
    struct stat existing {};
    // Not following a link first: a target that is none is its own place,
    // with no walk along its folders to resolve it.
    bool exists = ::lstat(target_.c_str(), &existing) == 0;
    const bool link = exists && S_ISLNK(existing.st_mode);
    if (link)
        exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists)
        if (auto error = fileKindError(kCannotCreate, target_, existing.st_mode))
            throw *error;
    // A file the user made read-only stays protected, as it would be if it were
    // opened for writing in place.
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        fail(kCannotCreate, errno);
    // A target that is a link is replaced where the link points, so the link
    // stays (a listing linked into a source tree keeps feeding it).
    place_ = target_;
    if (link && exists) {
        if (char* resolved = ::realpath(target_.c_str(), nullptr)) {
            place_ = resolved;
            std::free(resolved);
        }
    }
    // A new file is written without a name and named when complete: no
    // temporary name is made and renamed in its folder, and a run killed
    // half-way leaves nothing behind. A file that is there is replaced from a
    // temporary made under its folder's lock: where replaced files are freed
    // meanwhile (many workers in one folder), file systems that skip recently
    // freed inodes (ext4 without a journal) spin in their search when many
    // unnamed files are made at once.
    if (!exists) {
        fd_ = openUnnamed(folderOf(place_));
        unnamed_ = fd_ >= 0;
    }
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryNameBeside(place_);
        // Private while it is written, whatever mode the file will have.
        fd_ =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            break;
        const int error = errno;
        temporary_.clear();
        if (exists && (error == EACCES || error == EPERM)) {
            inPlace_ = true;
            return;
        }
        if (error != EEXIST || attempt == 100)
            fail(kCannotCreate, error);
    }
    mode_ = exists ? existing.st_mode & 07777 : 0666 & ~creationMask();
    removeStaleTemporaries(folderOf(place_));
}

OutputFile::~OutputFile() {
    if (inPlace_)
        undoReservation();
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void OutputFile::append(std::string_view text) {
    // In place the old contents stay untouched until all is known.
    if (!inPlace_ && buffer_.size() + text.size() > kBlockSize) {
        flush();
        if (text.size() > kBlockSize) {
            if (const int error = writeAll(fd_, text.data(), text.size(), -1))
                fail(writeFailure_, error);
            return;
        }
    }
    // A small file keeps a small buffer; one that outgrows it is given the
    // whole block at once rather than by doubling, each step of which copies
    // the text into memory touched for the first time.
    const std::size_t size = buffer_.size() + text.size();
    if (!inPlace_ && size > buffer_.capacity() && size > kSmallBuffer)
        buffer_.reserve(kBlockSize);
    buffer_ += text;
}

void OutputFile::flush() {
    if (const int error = writeAll(fd_, buffer_.data(), buffer_.size(), -1))
        fail(writeFailure_, error);
    buffer_.clear();
}

void OutputFile::finish() {
    if (inPlace_) {
        openInPlace();
        return;
    }
    flush();
    // After the writes, which clear the set-group-ID bit unless root writes.
    if (::fchmod(fd_, mode_) != 0)
        fail(kCannotCreate, errno);
    if (durability_ == Durability::Kept && ::fsync(fd_) != 0)
        fail(writeFailure_, errno);
    // An unnamed file lives as long as it is open.
    if (!unnamed_)
        closeFile();
}

void OutputFile::closeFile() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail(writeFailure_, errno);
}

void OutputFile::openInPlace() {
    fd_ = ::open(place_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        fail(kCannotCreate, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        fail(kCannotCreate, errno);
    if (auto error = fileKindError(kCannotCreate, target_, info.st_mode))
        throw *error;
    oldSize_ = info.st_size;
    if (const int error = reserve(fd_, 0, buffer_.size(), oldSize_))
        fail(writeFailure_, error);
}

// A reservation that is not used gives the file back its old length.
void OutputFile::undoReservation() {
    if (fd_ >= 0)
        shrinkTo(fd_, oldSize_);
}

void OutputFile::replaceTarget() {
    if (inPlace_) {
        int error = writeAll(fd_, buffer_.data(), buffer_.size(), 0);
        if (error == 0 && ::ftruncate(fd_, static_cast<off_t>(buffer_.size())) != 0)
            error = errno;
        if (error == 0 && durability_ == Durability::Kept && ::fsync(fd_) != 0)
            error = errno;
        inPlace_ = false;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error != 0)
            fail(writeFailure_, error);
        return;
    }
    if (unnamed_) {
        int error = nameUnnamed(fd_, place_);
        // Made meanwhile: replaced as a file that was there is.
        if (error == EEXIST)
            error = renameThroughTemporary();
        if (error != 0)
            fail(kCannotCreate, error);
        unnamed_ = false;
        closeFile();
    } else {
        if (::rename(temporary_.c_str(), place_.c_str()) != 0)
            fail(kCannotCreate, errno);
        temporary_.clear();
    }
    if (durability_ == Durability::Kept)
        if (const int error = syncFolder(folderOf(place_)))
            fail(writeFailure_, error);
}

int OutputFile::renameThroughTemporary() {
    for (int attempt = 0; temporary_.empty(); ++attempt) {
        const std::string name = temporaryNameBeside(place_);
        if (const int error = nameUnnamed(fd_, name); error == 0)
            temporary_ = name;
        else if (error != EEXIST || attempt == 100)
            return error;
    }
    if (::rename(temporary_.c_str(), place_.c_str()) != 0)
        return errno;
    temporary_.clear();
    return 0;
}

void OutputFile::fail(std::string_view what, int error) const {
    throw fileError(what, target_, error);
}

void writeFile(const std::string& path, std::span<const std::uint8_t> bytes,
               Durability durability) {
    OutputFile out(path, kCannotCreate, durability);
    out.append({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    out.finish();
    out.replaceTarget();
}

void appendToFile(const std::string& path, std::string_view text) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists)
        if (auto error = fileKindError(kCannotWrite, path, info.st_mode))
            throw *error;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        throw fileError(kCannotWrite, path, errno);
    int error = ::fstat(fd, &info) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(info.st_mode))
        error = EINVAL;
    if (error == 0)
        error = reserve(fd, info.st_size, text.size(), info.st_size);
    if (error == 0)
        error = writeAll(fd, text.data(), text.size(), info.st_size);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw fileError(kCannotWrite, path, error);
}

} // namespace dm
