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
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace dm::tool {
namespace {

namespace fs = std::filesystem;

// Names for comparing: absolute, with links of their folders resolved. Each
// folder is resolved once, so that a batch of many pictures in one folder
// does not walk the same path over and over before any work starts.
class FileKeys {
public:
    FileKeys() : current_(fs::current_path(error_)) {}

    std::string operator()(const std::string& path) {
        const fs::path absolute = fs::path(path).is_absolute() ? fs::path(path) : current_ / path;
        const fs::path name = absolute.filename();
        struct stat info {};
        // A link may name another picture: resolved as a whole, as is a name
        // that is no plain file name.
        if (name.empty() || name == "." || name == ".." ||
            (::lstat(absolute.c_str(), &info) == 0 && S_ISLNK(info.st_mode)))
            return resolved(absolute);
        const auto [folder, added] = folders_.try_emplace(absolute.parent_path().string());
        if (added)
            folder->second = resolved(absolute.parent_path());
        return (fs::path(folder->second) / name).string();
    }

private:
    std::string resolved(const fs::path& absolute) {
        const fs::path canonical = fs::weakly_canonical(absolute, error_);
        return (error_ ? absolute.lexically_normal() : canonical).string();
    }

    std::error_code error_;
    fs::path current_;
    std::map<std::string, std::string> folders_;
};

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
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(argument, error))
            if (entry.is_regular_file(error) &&
                pictureFormatOfName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        if (error) {
            items.push_back({argument, "Cannot read folder: " + error.message()});
        } else if (names.empty()) {
            items.push_back({argument, "The folder holds no pictures"});
        } else {
            std::sort(names.begin(), names.end());
            for (const std::string& name : names)
                items.push_back({(fs::path(argument) / name).string(), ""});
        }
    }
    return items;
}

void refuseSharedOutputs(const std::vector<BatchItem>& items, const ConvertOptions& options) {
    FileKeys fileKey;
    std::map<std::string, const std::string*> pictures;
    for (const BatchItem& item : items)
        if (item.problem.empty())
            pictures.emplace(fileKey(item.path), &item.path);
    std::map<std::string, const std::string*> written;
    const std::string extension = latin1ToUtf8(options.input.ext);
    for (const BatchItem& item : items) {
        if (!item.problem.empty())
            continue;
        const std::string own = fileKey(item.path);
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
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    workers.clear();
    std::sort(left.begin(), left.end());
    for (const std::size_t i : left)
        printer.put(i, convertOnePicture(items[i].path, options, decoder, &budget));
    return printer.failed() ? 1 : 0;
}

} // namespace dm::tool
