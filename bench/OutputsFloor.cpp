// bench-outputs: the file work of a batch conversion and nothing else, for
// the side-by-side scripts. Every PNG in the folder is read whole and a
// listing and a hex stream of the given sizes are written beside it, the way
// the converter writes its outputs and in its order, by one thread a core.
//
//   bench-outputs FOLDER LISTING_BYTES HEX_STREAM_BYTES

#include "base/InputFile.h"
#include "base/OutputFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

void write(const std::string& path, const std::string& text) {
    dm::OutputFile out(path);
    out.append(text);
    out.finish();
    out.replaceTarget();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: bench-outputs FOLDER LISTING_BYTES HEX_STREAM_BYTES\n", stderr);
        return 2;
    }
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".png")
            pictures.push_back(entry.path().string());
    // In the converter's order.
    std::sort(pictures.begin(), pictures.end());
    const std::string listing(std::strtoul(argv[2], nullptr, 10), 'x');
    const std::string hexStream(std::strtoul(argv[3], nullptr, 10), 'x');
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
            try {
                dm::readFile(pictures[i]);
                const std::string stem = pictures[i].substr(0, pictures[i].size() - 4);
                write(stem + ".bas", listing);
                write(stem + ".eep", hexStream);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                failed = true;
            }
        }
    };
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        workers.emplace_back(work);
    work();
    workers.clear();
    return failed ? 1 : 0;
}
