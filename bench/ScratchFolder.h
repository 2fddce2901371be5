#pragma once

// A fresh folder under the temporary directory for the files a benchmark
// writes and reads, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace dm::bench {

struct ScratchFolder {
    std::filesystem::path dir;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(dir); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

} // namespace dm::bench
