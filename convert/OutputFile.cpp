#include "convert/OutputFile.h"

#include "base/Error.h"
#include "base/Text.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

std::string temporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const auto slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A part of the name is enough to tell whose it is, and keeps a long name
    // within the file system's limit.
    return target.substr(0, nameStart) + "." + target.substr(nameStart, 100) + "." +
           std::to_string(getpid()) + "-" + std::to_string(salt) + "-" + std::to_string(counter++) +
           ".tmp";
}

} // namespace

std::string outputBaseName(const std::string& documentPath) {
    const std::size_t nameStart = documentPath.rfind('/') + 1; // 0 when there is no folder
    const std::size_t dot = documentPath.rfind('.');
    return dot == std::string::npos || dot < nameStart ? documentPath : documentPath.substr(0, dot);
}

OutputNames outputNames(const std::string& documentPath, std::string_view listingExtension) {
    const std::string base = outputBaseName(documentPath);
    return {base + "." + std::string(listingExtension), base + ".eep"};
}

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        fail("Cannot create file", EISDIR);
    // A file the user made read-only stays protected, as it would be if it were
    // opened for writing in place.
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        fail("Cannot create file", errno);
    // A target that is a link is replaced where the link points, so the link
    // stays (a listing linked into a source tree keeps feeding it).
    place_ = target_;
    if (exists) {
        if (char* resolved = ::realpath(target_.c_str(), nullptr)) {
            place_ = resolved;
            std::free(resolved);
        }
    }
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName(place_);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            temporary_.clear();
            fail("Cannot create file", errno);
        }
    }
    if (exists && S_ISREG(existing.st_mode))
        ::fchmod(fd_, existing.st_mode & 07777);
    buffer_.reserve(kBlockSize);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void OutputFile::append(std::string_view text) {
    if (buffer_.size() + text.size() > kBlockSize) {
        flush();
        if (text.size() > kBlockSize) {
            buffer_ = text;
            flush();
            return;
        }
    }
    buffer_ += text;
}

void OutputFile::flush() {
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail("Cannot write file", written < 0 ? errno : ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

void OutputFile::finish() {
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("Cannot write file", errno);
}

void OutputFile::replaceTarget() {
    if (::rename(temporary_.c_str(), place_.c_str()) != 0)
        fail("Cannot create file", errno);
    temporary_.clear();
}

void OutputFile::fail(std::string_view what, int error) {
    throw Error(std::string(what) + " \"" + utf8ToLatin1(target_) + "\". " + std::strerror(error));
}

} // namespace dm
