#include "picture/Bmp.h"

#include "base/Error.h"

#include "picture/FileBytes.h"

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
    const FileBytes bytes = readFileBytes(path);
    return readBmp({bytes.data(), bytes.size()});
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
