/*
 * Runs the BMP reader and writer over the folders of the suite. Good files must be read, some bad
 * ones must be refused with a set message, and the rest may go either way. Whatever is read is
 * written to memory and read again, and both pixels and form must survive. The loops would pass
 * over an absent file in silence, so one test first holds the folders against the suite's own
 * checksum list.
 */
#include "tests/support/PictureCompare.h"
#include "tests/support/SuiteFiles.h"

#include "base/Error.h"
#include "picture/Bmp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace dm {
namespace {

using test::fileBytes;
using test::samePixels;
using test::suiteFiles;
using Compression = PictureForm::Compression;

// What saving a picture read from `form` must give back when read again.
PictureForm formAfterSaving(const PictureForm& form) {
    // Run-length forms are not written back: only the header kind survives, and depth, palette and
    // compression are expected at their defaults.
    if (form.compression != Compression::Rle4 && form.compression != Compression::Rle8)
        return form;
    PictureForm f;
    f.header = form.header;
    return f;
}

void expectRoundTrip(const Image& image, const std::string& name) {
    const Image back = readBmp(writeBmp(image));
    EXPECT_TRUE(samePixels(back, image)) << name;
    EXPECT_EQ(back.form(), formAfterSaving(image.form())) << name;
}

TEST(BmpSuite, TheCopyHoldsEveryFileTheSuiteLists) {
    std::ifstream sums(test::suiteDir() / "checksums");
    std::map<std::string, std::size_t> listed; // pictures by folder
    for (std::string line; std::getline(sums, line);) {
        // A line is a checksum, " *" and a path. In "abc *g/one.bmp" star is 3, so the name starts
        // at 5 and the folder is "g".
        const std::size_t star = line.find(" *");
        // Must stop the test here, since npos + 2 wraps round to 1 and would cut a false name from
        // the line.
        ASSERT_NE(star, std::string::npos) << line;
        const std::string name = line.substr(star + 2);
        ++listed[name.substr(0, name.find('/'))];
        EXPECT_TRUE(std::filesystem::is_regular_file(test::suiteDir() / name)) << name;
    }
    EXPECT_EQ(listed,
              (std::map<std::string, std::size_t>{{"b", 20}, {"g", 27}, {"q", 43}, {"x", 1}}));
    // Counting the folder's files as well catches extra ones that the list does not name.
    for (const auto& [folder, count] : listed)
        EXPECT_EQ(suiteFiles(folder.c_str()).size(), count) << folder;
}

TEST(BmpSuite, GoodFilesReadAndGoBackUnchanged) {
    for (const auto& file : suiteFiles("g")) {
        const std::string name = file.filename().string();
        // Caught per file, so that one failure does not hide the results of the files after it.
        try {
            expectRoundTrip(readBmp(fileBytes(file)), name);
        } catch (const Error& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

// Reads a file that may be refused; what is read must survive saving.
std::optional<std::string> readOrRefuse(const std::filesystem::path& file) {
    // The folder is part of the name because this helper serves several of them.
    const std::string name =
        file.parent_path().filename().string() + "/" + file.filename().string();
    try {
        const Image image = readBmp(fileBytes(file));
        EXPECT_GT(image.width(), 0) << name;
        EXPECT_GT(image.height(), 0) << name;
        expectRoundTrip(image, name);
        return std::nullopt;
    } catch (const Error& e) {
        // A refusal has to say why, so an empty message fails even where refusing is allowed.
        EXPECT_STRNE(e.what(), "") << name;
        return std::string(e.what());
    }
}

TEST(BmpSuite, BadFilesAreRefusedOrReadHarmlessly) {
    // Those whose fault leaves nothing sensible to show must be refused.
    const std::map<std::string, std::string> refused = {
        {"badbitcount.bmp", kBmpNotValid},
        {"badheadersize.bmp", kBmpNotValid},
        {"badplanes.bmp", kBmpNotValid},
        {"badwidth.bmp", kBmpNotValid},
        {"rletopdown.bmp", kBmpNotValid},
        {"shortfile.bmp", kStreamReadError},
        {"reallybig.bmp", "Picture of 3000000 x 2000000 pixels is too large (at most 32768 "
                          "pixels a side and 67108864 pixels in all)"},
    };
    for (const auto& file : suiteFiles("b")) {
        const auto outcome = readOrRefuse(file);
        const auto must = refused.find(file.filename().string());
        if (must != refused.end()) {
            // A file that was read although it must be refused shows up as "(read)" against the
            // expected message. Files not in the table pass with either outcome.
            EXPECT_EQ(outcome.value_or("(read)"), must->second) << file.filename();
        }
    }
}

// The outcome is dropped because both are allowed; the checks inside readOrRefuse still count, and
// an exception other than Error fails the test.
TEST(BmpSuite, QuestionableAndForeignFilesAreReadOrRefused) {
    for (const char* folder : {"q", "x"})
        for (const auto& file : suiteFiles(folder))
            readOrRefuse(file);
}

} // namespace
} // namespace dm
