#include "tools/convert/ConvertBatch.h"

#include "base/MemoryBudget.h"
#include "base/Text.h"
#include "convert/Conversion.h"
#include "picture/PictureDecoder.h"
#include "tools/convert/ConvertPicture.h"
#include "tools/convert/LazyDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace dm::tool {
namespace {

namespace fs = std::filesystem;

// The name in the folder, one slash between them.
std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// Calls take(folder, entry) for each entry of the folder; the error of
// opening or reading it, if any.
template <typename Take> std::error_code readFolder(const std::string& folder, Take take) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return {errno, std::generic_category()};
    std::error_code error;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            error.assign(errno, std::generic_category());
            break;
        }
        take(::dirfd(dir), *entry);
    }
    ::closedir(dir);
    return error;
}

// Names for comparing: absolute, with links of their folders resolved. Each
// folder is resolved once, so that a batch of many pictures in one folder
// does not walk the same path over and over before any work starts.
class FileKeys {
public:
    FileKeys() : current_(fs::current_path(error_).string()) {}

    std::string operator()(const std::string& path) {
        const std::string absolute = path.starts_with('/') ? path : inFolder(current_, path);
        const std::size_t slash = absolute.rfind('/');
        const std::string name = absolute.substr(slash + 1);
        const std::string parent = slash == 0 ? "/" : absolute.substr(0, slash);
        auto [folder, added] = folders_.try_emplace(parent);
        if (added)
            folder->second.resolved = resolved(parent);
        // A link may name another picture: resolved as a whole, as is a name
        // that is no plain file name.
        if (name.empty() || name == "." || name == ".." ||
            isLink(folder->second, parent, absolute, name))
            return resolved(absolute);
        return inFolder(folder->second.resolved, name);
    }

private:
    // Asked of the system one name at a time for the first few names of a
    // folder, then from one reading of it.
    static constexpr int kNamesAlone = 16;

    struct Folder {
        std::string resolved;
        int asked = 0;
        std::optional<std::set<std::string, std::less<>>> links;
    };

    static bool isLink(Folder& folder, const std::string& parent, const std::string& absolute,
                       const std::string& name) {
        if (!folder.links && ++folder.asked == kNamesAlone)
            folder.links = linksIn(parent);
        if (folder.links)
            return folder.links->contains(name);
        struct stat info {};
        return ::lstat(absolute.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }

    // The names of the links in the folder; nothing when it cannot be read.
    static std::optional<std::set<std::string, std::less<>>> linksIn(const std::string& folder) {
        std::set<std::string, std::less<>> links;
        const std::error_code error = readFolder(folder, [&](int dir, const dirent& entry) {
            struct stat info {};
            if (entry.d_type == DT_LNK ||
                (entry.d_type == DT_UNKNOWN &&
                 ::fstatat(dir, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                 S_ISLNK(info.st_mode)))
                links.emplace(entry.d_name);
        });
        if (error)
            return std::nullopt;
        return links;
    }

    std::string resolved(const std::string& absolute) {
        const fs::path canonical = fs::weakly_canonical(absolute, error_);
        return (error_ ? fs::path(absolute).lexically_normal() : canonical).string();
    }

    std::error_code error_;
    std::string current_;
    std::map<std::string, Folder> folders_;
};

// The names of the pictures in the folder: regular files, or links to them,
// named with a picture's extension. Other entries are not looked at.
std::vector<std::string> pictureNamesIn(const std::string& folder, std::error_code& error) {
    std::vector<std::string> names;
    error = readFolder(folder, [&](int dir, const dirent& entry) {
        if (!pictureFormatOfName(entry.d_name))
            return;
        struct stat info {};
        if (entry.d_type == DT_REG ||
            ((entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) &&
             ::fstatat(dir, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode)))
            names.emplace_back(entry.d_name);
    });
    return names;
}

std::string withPath(const std::string& path, const std::string& lines) {
    std::string out;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find('\n', start);
        out += path + ": " + lines.substr(start, end - start + 1);
        start = end == std::string::npos ? lines.size() : end + 1;
    }
    return out;
}

// Prints outcomes in the order of the items as soon as all earlier ones are in.
class OrderedPrinter {
public:
    OrderedPrinter(const std::vector<BatchItem>& items, FILE* errors)
        : items_(items), errors_(errors), done_(items.size()) {}

    void put(std::size_t index, PictureOutcome outcome) {
        const std::lock_guard lock(mutex_);
        done_[index] = std::move(outcome);
        for (; next_ < items_.size() && done_[next_]; ++next_) {
            const PictureOutcome& o = *done_[next_];
            std::fputs(withPath(items_[next_].path, o.out).c_str(), stdout);
            std::fputs(withPath(items_[next_].path, o.err).c_str(), errors_);
            failed_ = failed_ || !o.converted;
            done_[next_].reset();
        }
        std::fflush(stdout);
        std::fflush(errors_);
    }
    bool failed() const { return failed_; }

private:
    const std::vector<BatchItem>& items_;
    FILE* errors_;
    std::vector<std::optional<PictureOutcome>> done_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::mutex mutex_;
};

} // namespace

std::vector<BatchItem> listPictures(const std::vector<std::string>& arguments) {
    std::vector<BatchItem> items;
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (!fs::is_directory(argument, error)) {
            items.push_back({argument, ""});
            continue;
        }
        std::vector<std::string> names = pictureNamesIn(argument, error);
        if (error) {
            items.push_back({argument, "Cannot read folder: " + error.message()});
        } else if (names.empty()) {
            items.push_back({argument, "The folder holds no pictures"});
        } else {
            std::sort(names.begin(), names.end());
            for (const std::string& name : names)
                items.push_back({inFolder(argument, name), ""});
        }
    }
    return items;
}

void refuseSharedOutputs(const std::vector<BatchItem>& items, const ConvertOptions& options) {
    FileKeys fileKey;
    std::vector<std::string> keys(items.size());
    std::map<std::string, const std::string*> pictures;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].problem.empty())
            pictures.emplace(keys[i] = fileKey(items[i].path), &items[i].path);
    std::map<std::string, const std::string*> written;
    const std::string extension = latin1ToUtf8(options.input.ext);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BatchItem& item = items[i];
        if (!item.problem.empty())
            continue;
        const std::string& own = keys[i];
        const OutputNames names =
            outputNames(item.path, extension, options.source.outDir.value_or(""));
        const std::vector<std::string> extra = sourceOutputNames(item.path, options);
        std::vector<const std::string*> outputs;
        if (!options.source.noListing)
            outputs = {&names.listing, &names.hexStream};
        for (const std::string& name : extra)
            outputs.push_back(&name);
        for (const std::string* output : outputs) {
            // Writing the listing over its own picture is refused by the
            // conversion itself; the other outputs are refused here.
            const std::string key = fileKey(*output);
            const bool listingOrStream = output == &names.listing || output == &names.hexStream;
            if (const auto picture = pictures.find(key);
                picture != pictures.end() && (key != own || !listingOrStream))
                throw UsageError{item.path + " would write over the picture " + *picture->second};
            // A picture's listing named like its own hex stream is refused
            // by the conversion, in the words the window uses.
            if (const auto [other, added] = written.emplace(key, &item.path);
                !added && other->second != &item.path)
                throw UsageError{*other->second + " and " + item.path + " would both write " +
                                 *output};
        }
    }
}

int runBatch(const std::vector<BatchItem>& items, const ConvertOptions& options,
             PictureDecoder& decoder, FILE* errors) {
    OrderedPrinter printer(items, errors);
    const unsigned jobs =
        options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>(items.size(), jobs);
    // Pictures are decoded at once only as far as they fit in memory together.
    MemoryBudget budget(availableMemory(static_cast<unsigned>(threads)));
    std::atomic<std::size_t> next = 0;
    // Pictures that need the decoders before the main thread has loaded them.
    std::vector<std::size_t> left;
    std::mutex leftMutex;
    const auto work = [&] {
        for (std::size_t i = next++; i < items.size(); i = next++) {
            const BatchItem& item = items[i];
            PictureOutcome outcome;
            try {
                if (item.problem.empty())
                    outcome = convertOnePicture(item.path, options, decoder, &budget);
                else
                    outcome.err = item.problem + "\n";
            } catch (const LazyDecoder::NotLoaded&) {
                const std::lock_guard lock(leftMutex);
                left.push_back(i);
                continue;
            }
            printer.put(i, std::move(outcome));
        }
    };
    std::vector<std::jthread> workers;
    try {
        for (std::size_t t = 1; t < threads; ++t)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had (a limit on processes, say): the pictures
        // are shared among those started and this one.
    }
    work();
    workers.clear();
    std::sort(left.begin(), left.end());
    for (const std::size_t i : left)
        printer.put(i, convertOnePicture(items[i].path, options, decoder, &budget));
    return printer.failed() ? 1 : 0;
}

} // namespace dm::tool
