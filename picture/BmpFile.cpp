#include "picture/Bmp.h"

#include "base/Error.h"

#include "picture/LargeBuffer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {
namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// No picture within the size limits needs a file this large; reading one
// whole would only exhaust memory.
constexpr std::int64_t kMaxFileSize = kMaxPixels * 4 + (std::int64_t{1} << 20);

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Writes everything and closes the descriptor; 0 or the error number.
int writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0)
            done += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            error = errno;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

Image readBmpFile(const std::string& path) {
    const auto fail = [&](int error) -> Image {
        throw Error("Cannot open file \"" + path + "\". " + reason(error));
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (st.st_size > kMaxFileSize)
        throw Error("File \"" + path + "\" is too large to be a picture");
    // Read straight into an unfilled buffer of the file's size; a file that
    // grows meanwhile is read on in steps.
    std::vector<std::uint8_t, LargeBufferAllocator<std::uint8_t>> bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (static_cast<std::int64_t>(have) > kMaxFileSize)
                throw Error("File \"" + path + "\" is too large to be a picture");
            bytes.resize(have + (std::size_t{1} << 16));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    return readBmp({bytes.data(), have});
}

void writeBmpFile(const Image& image, const std::string& path) {
    const std::vector<std::uint8_t> bytes = writeBmp(image);
    const auto fail = [&](int error) {
        throw Error("Cannot create file \"" + path + "\". " + reason(error));
    };
    // Written beside the target and renamed over it once complete, so a full
    // disk or a failing device never leaves half a picture in place of the old one.
    // A symbolic link stays a link: the file it points to is the one replaced.
    std::string target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        // A folder that takes no new names may still hold a writable file.
        const int direct = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (direct < 0)
            fail(errno);
        const int error = writeAll(direct, bytes);
        if (error != 0)
            fail(error);
        return;
    }
    struct stat old {};
    const mode_t mode =
        ::stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~currentUmask();
    int error = ::fchmod(fd, mode) != 0 ? errno : 0;
    if (error == 0)
        error = writeAll(fd, bytes);
    else
        ::close(fd);
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        fail(error);
    }
}

} // namespace dm
