#include "picture/FileBytes.h"

#include "base/Error.h"
#include "picture/Image.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {
namespace {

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

} // namespace

FileBytes readFileBytes(const std::string& path) {
    const auto fail = [&](int error) -> FileBytes {
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(error));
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
    FileBytes bytes;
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
    bytes.resize(have);
    return bytes;
}

} // namespace dm
