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

// The BMP conformance suite copied into the checkout: g/ good, b/ bad,
// q/ questionable, x/ beyond the format; html/ the reference renderings.
inline std::filesystem::path suiteDir() {
    return std::filesystem::path(DOTMASON_SUITE_DIR);
}

// The pictures of one folder of the suite. A folder that is missing or holds
// none fails the test that asked, so no test passes for want of its files.
inline std::vector<std::filesystem::path> suiteFiles(const char* folder) {
    std::vector<std::filesystem::path> files;
    const auto dir = suiteDir() / folder;
    if (std::filesystem::is_directory(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".bmp")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty())
        ADD_FAILURE() << "the BMP suite has no pictures in " << dir;
    return files;
}

inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace dm::test
