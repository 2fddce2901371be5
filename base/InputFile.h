#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace dm {

// An outside file open for reading. Only a regular file is opened: a FIFO, a
// device or a directory is refused before anything is read (and without
// waiting for a FIFO's writer), so no reader blocks on a pipe or reads a
// device without end. Errors throw dm::Error naming the file:
// Cannot open file "PATH". It is not a file
class InputFile {
public:
    explicit InputFile(const std::string& path);
    // The file, or nothing when no file of that name exists.
    static std::optional<InputFile> openIfPresent(const std::string& path);

    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return path_; }
    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }

    // Reads up to n bytes; fewer only when the file ends, 0 at its end.
    // Throws "Cannot read file ..." on a failing device.
    std::size_t read(void* into, std::size_t n);
    // Reads up to n bytes from `offset` on, whatever read() has taken; fewer
    // only when the file ends. Throws as read() does.
    std::size_t readAt(std::uint64_t offset, void* into, std::size_t n);

private:
    InputFile(std::string path, int fd, std::uint64_t size);
    static std::optional<InputFile> open(const std::string& path, bool missingIsError);

    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The rest of the file in a resizable contiguous container of bytes (a
// std::string, a vector of std::uint8_t with any allocator), filled once with
// no zeroing first. At most limit + 1 bytes are read, so a caller tells a
// file over its limit by the size.
template <typename Bytes>
Bytes readRest(InputFile& file, std::size_t limit = std::numeric_limits<std::size_t>::max() / 2) {
    Bytes bytes;
    // One byte past the expected end tells a file that grew since it was opened.
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), limit)) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > limit)
                break;
            bytes.resize(have + std::min<std::size_t>(std::size_t{1} << 16, limit + 1 - have));
        }
        const std::size_t n = file.read(bytes.data() + have, bytes.size() - have);
        if (n == 0)
            break;
        have += n;
    }
    bytes.resize(have);
    return bytes;
}

// The largest settings or log file read: far more than any holds, little
// enough to read whole.
inline constexpr std::uint64_t kMaxTextFileSize = std::uint64_t{256} << 20;

// A whole file's bytes; a file that cannot be read throws, and so does one
// larger than the limit, before anything is read: Cannot read file "PATH".
// It is larger than 256 MB
std::string readFile(const std::string& path, std::uint64_t limit = kMaxTextFileSize);
// The same, or nothing when no file of that name exists.
std::optional<std::string> readFileIfPresent(const std::string& path,
                                             std::uint64_t limit = kMaxTextFileSize);

} // namespace dm
