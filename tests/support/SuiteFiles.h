#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dm::test {

// The shared BMP conformance suite: g/ good, b/ bad, q/ questionable, x/ beyond the format.
inline std::filesystem::path suiteDir() {
    return std::filesystem::path(DOTMASON_SHARED_DIR) / "bmpsuite";
}

inline std::vector<std::filesystem::path> suiteFiles(const char* folder) {
    std::vector<std::filesystem::path> files;
    const auto dir = suiteDir() / folder;
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".bmp")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#define DM_NEED_SUITE(folder)                                                                      \
    if (::dm::test::suiteFiles(folder).empty())                                                    \
    GTEST_SKIP() << "the BMP suite is not at " << ::dm::test::suiteDir() << "/" << folder

} // namespace dm::test
