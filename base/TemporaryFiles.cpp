/*
 * Names temporary files so that a later run can tell who wrote them, and deletes those whose
 * writer is gone. temporaryNameBeside() puts the host tag and process id into the name,
 * temporaryWriter() reads them back, and removeStaleTemporaries() asks runs() about the id it
 * gets. Writer and reader share the constants below, so the shape must change in both together.
 */
#include "base/TemporaryFiles.h"

#include "base/Hex.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {

namespace {

constexpr std::string_view kMarker = ".dotmason-";
constexpr std::string_view kSuffix = ".tmp";
// Keeps the whole name within 145 bytes: 1 for the dot, 100, 10 for the marker, 8 for the tag, two
// dashes, two numbers of up to 10 digits, and 4.
constexpr std::size_t kNamePart = 100;

// Folders may be shared between machines; a process id only means something
// on the machine that wrote it.
const std::string& hostTag() {
    static const std::string tag = [] {
        char name[256] = {};
        ::gethostname(name, sizeof name - 1);
        std::uint32_t hash = 2166136261u; // FNV-1a
        for (const char* c = name; *c != '\0'; ++c)
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
        std::string digits;
        // Highest digit first and zeros kept, so the tag is 8 digits long for any hash.
        for (int shift = 28; shift >= 0; shift -= 4)
            digits += kHexDigits[(hash >> shift) & 15];
        return digits;
    }();
    return tag;
}

// A decimal number of 1 to 10 digits without a leading zero, consumed from the text.
std::optional<std::uint64_t> number(std::string_view& text) {
    // Ten digits cannot overflow 64 bits. An eleventh stays in the text, where the caller finds it
    // instead of a dash or the end and refuses the name.
    std::size_t n = 0;
    std::uint64_t value = 0;
    while (n < text.size() && n < 10 && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + static_cast<std::uint64_t>(text[n++] - '0');
    if (n == 0 || (text[0] == '0' && n > 1))
        return std::nullopt;
    text.remove_prefix(n);
    return value;
}

// Signal 0 only tests for the process. A failure other than ESRCH, such as EPERM for another
// user's process, still means that it exists.
bool runs(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

std::string temporaryNameBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, nameStart) + "." + target.substr(nameStart, kNamePart) +
           std::string(kMarker) + hostTag() + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + std::string(kSuffix);
}

std::optional<pid_t> temporaryWriter(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(kSuffix))
        return std::nullopt;
    name.remove_suffix(kSuffix.size());
    // The last marker counts, since the target's own name may contain one.
    const auto marker = name.rfind(kMarker);
    if (marker == std::string_view::npos || marker < 2 || marker - 1 > kNamePart)
        return std::nullopt;
    std::string_view rest = name.substr(marker + kMarker.size());
    if (!rest.starts_with(hostTag()) || rest.size() <= hostTag().size() ||
        rest[hostTag().size()] != '-')
        return std::nullopt;
    rest.remove_prefix(hostTag().size() + 1);
    const auto pid = number(rest);
    // Process id 0 would make kill() address the caller's own process group, and a larger value
    // would not fit a positive pid_t.
    if (!pid || *pid == 0 || *pid > 0x7FFFFFFF || rest.empty() || rest.front() != '-')
        return std::nullopt;
    rest.remove_prefix(1);
    if (!number(rest) || !rest.empty())
        return std::nullopt;
    return static_cast<pid_t>(*pid);
}

void removeStaleTemporaries(const std::string& folder) {
    // Reading the folder for every file written would make a batch of N
    // pictures in one folder read it N times over; what a killed run left is
    // gone after the first sweep.
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        // The lock covers the set alone, so a second caller returns at once, perhaps while the
        // first is still sweeping.
        const std::lock_guard lock(mutex);
        if (!swept.insert(folder).second)
            return;
    }
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const auto writer = temporaryWriter(entry->d_name);
        if (!writer || *writer == ::getpid() || runs(*writer))
            continue;
        struct stat info {};
        // A link is judged as itself, not by what it points to, so it is left alone.
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace dm
