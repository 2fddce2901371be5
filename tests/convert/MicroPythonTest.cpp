#include "convert/PythonModule.h"

#include "tests/support/CommandRun.h"
#include "tests/support/Noise.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace dm {
namespace {

namespace fs = std::filesystem;

// What FrameBuffer.pixel() should read: "1" where the rule makes a 1 bit.
std::string expectedRows(const Image& picture, OnesRule ones) {
    std::string rows;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            rows += isDark(picture.pixel(x, y)) == (ones == OnesRule::Dark) ? '1' : '0';
        rows += '\n';
    }
    return rows;
}

using MicroPythonTest = ScratchDirTest;

// Every module goes through MicroPython's framebuf in one run of the
// interpreter; each must give its picture back pixel for pixel.
TEST_F(MicroPythonTest, FramebufReadsEveryPixelOfEachFormatAndRule) {
    ASSERT_TRUE(fs::exists(MICROPYTHON_MJS))
        << MICROPYTHON_MJS << " is missing: make deps installs MicroPython's interpreter";
    const ByteFormat formats[] = {ByteFormat::VerticalPages, ByteFormat::HorizontalMsb,
                                  ByteFormat::HorizontalLsb};
    const std::pair<int, int> sizes[] = {{1, 1}, {13, 11}, {128, 64}};
    std::string command =
        std::string("node ") + MICROPYTHON_RUNNER + " " + MICROPYTHON_MJS + " pic";
    std::string expected;
    int n = 0;
    for (const ByteFormat format : formats)
        for (const OnesRule ones : {OnesRule::Dark, OnesRule::Light})
            for (const auto& [w, h] : sizes) {
                // Every byte value shows up in a 128 x 64 noise picture, so
                // the quote and the backslash of the literal are tried too.
                const Image picture = test::dots(w, h, unsigned(++n), 3);
                const std::string name = "m" + std::to_string(n);
                const fs::path file = dir_ / (name + ".py");
                writePythonModule(file.string(), picture, format, {"pic", "logo.png"}, ones);
                command += " " + file.string();
                expected += name + " " + std::to_string(w) + " " + std::to_string(h) + "\n" +
                            expectedRows(picture, ones);
            }
    const test::CommandRun result = test::run(command);
    ASSERT_EQ(result.status, 0) << result.output;
    // Line by line, so that a fault names the module and row it is in.
    std::istringstream got(result.output), want(expected);
    std::string module, gotLine, wantLine;
    int wrongRows = 0;
    for (int row = 0; std::getline(want, wantLine); ++row) {
        std::getline(got, gotLine);
        if (wantLine[0] == 'm') {
            module = wantLine;
            row = -1;
        }
        if (gotLine != wantLine && ++wrongRows <= 5)
            ADD_FAILURE() << module << ", row " << row << ": framebuf reads\n"
                          << gotLine << "\nthe picture is\n"
                          << wantLine;
    }
    EXPECT_EQ(wrongRows, 0);
    EXPECT_FALSE(std::getline(got, gotLine)) << "more output than modules: " << gotLine;
}

} // namespace
} // namespace dm
