#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace dm::test {

// A file's bytes as the test sees them, without the program's own reader;
// empty when there is no file.
inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace dm::test

// A fresh directory per test, named after it, removed afterwards even when the
// test made it read-only.
class ScratchDirTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dm-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir_);
    }

    // The directory as the program names it, ending in "/".
    std::string directory() const { return dir_.string() + "/"; }

    static std::string fileText(const std::filesystem::path& path) {
        return dm::test::fileText(path);
    }
    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        dm::test::writeFile(path, text);
    }

    std::filesystem::path dir_;
};
