/*
 * Runs the receiver program as a child process, sends it frames over a pseudo-terminal and checks
 * the lines it prints, the PNG it writes and its exit status. A test that sends data first waits
 * for the listening line, which tells that the line is open and, where no device was given, which
 * path to open. Waiting for a frame's report then puts the later checks in order, and the summary
 * is looked for once the process has been stopped.
 */
#include "tests/support/LcdProcess.h"
#include "tests/support/ProgramMessages.h"
#include "tests/support/Pty.h"

#include <QImage>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dm {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// An empty result means the line did not come. It is passed on as it is, since cutting the prefix
// off an empty string would throw.
std::string listeningPath(test::LcdProcess& lcd) {
    const std::string line = lcd.waitForLine("Listening on ");
    return line.empty() ? line : line.substr(std::string("Listening on ").size());
}

// The picture sits at the top left and every pixel outside it must be light. A failed ASSERT
// leaves only this helper, so the calling test goes on.
void expectPngShows(const fs::path& png, const Image& picture) {
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull()) << png;
    ASSERT_EQ(image.size(), QSize(128, 64));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool want = picture.contains(x, y) && isDark(picture.pixel(x, y));
            ASSERT_EQ(qGray(image.pixel(x, y)) < 128, want) << "pixel " << x << "," << y;
        }
}

TEST(ToolPty, PrintsEachFrameWritesThePngAndSumsUpOnSigterm) {
    const fs::path png =
        fs::temp_directory_path() / ("dm-lcd-" + std::to_string(::getpid()) + ".png");
    // Names beside the picture are no business of its writer: a link there
    // stays pointing at what it points at, untouched.
    const fs::path victim = png.string() + ".victim";
    // The link exists before the receiver starts, so a writer that took this name for a temporary
    // file would write through it and destroy "keep".
    const fs::path partial = png.string() + ".partial";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, partial);
    test::LcdProcess lcd(DOTMASON_LCD, {"--no-window", "--png", png.string()});
    const std::string path = listeningPath(lcd);
    ASSERT_THAT(path, StartsWith("/dev/pts/"));
    test::ProgramEnd port(path);

    struct Case {
        Layout layout;
        const char* line;
    };
    for (const Case c :
         {Case{Layout::Vertical, "LCD write, cleared first: buffer 64, X 0, Y 0, "
                                 "width 48, height 3; vertical; 144 bytes in "},
          Case{Layout::Horizontal, "LCD write, cleared first: buffer 64, X 0, Y 0, "
                                   "width 6, height 24; horizontal; 144 bytes in "}}) {
        // 48 by 24 pixels take 144 bytes either way: 48 columns by 24 / 8 = 3 rows of bytes, or 48
        // / 8 = 6 bytes by 24 rows.
        const Image picture = test::patternPicture(48, 24);
        test::ProgramMessages messages(picture, c.layout);
        messages.inputs().clearFirst = true;
        port.send(messages.lcdWrite());
        const std::string line = lcd.waitForLine("LCD write");
        EXPECT_THAT(line, StartsWith(c.line));
        EXPECT_THAT(line, EndsWith(" s"));
        expectPngShows(png, picture);
    }

    test::ProgramMessages wide(test::patternPicture(256, 128), Layout::Vertical);
    port.send(wide.lcdWrite());
    EXPECT_EQ(lcd.waitForLine("warning: width"),
              "warning: width field has 3 digits: firmware that reads 2 will misread this frame");

    EXPECT_EQ(lcd.stop(SIGTERM), 0) << lcd.output();
    // Two hex digits a byte make 2 x 288 + 8192 = 8768 picture characters, which leaves 44 for the
    // rest of the three frames.
    EXPECT_THAT(lcd.output(), HasSubstr("\nSummary: 3 frames (LCD write 3, EEPROM write 0, "
                                        "EEPROM to LCD 0), 8812 characters, 3 warnings\n"));
    EXPECT_TRUE(fs::is_symlink(partial));
    std::string kept;
    std::getline(std::ifstream(victim), kept);
    EXPECT_EQ(kept, "keep");
    fs::remove(png);
    fs::remove(partial);
    fs::remove(victim);
}

TEST(ToolPty, StrictFailsAfterAWarningAndQuietPrintsOnlyWarnings) {
    test::LcdProcess lcd(DOTMASON_LCD, {"--no-window", "--quiet", "--strict"});
    test::ProgramEnd port(listeningPath(lcd));
    port.send("@04000000101]0G");
    EXPECT_EQ(lcd.waitForLine("warning:"),
              "warning: 'G' (0x47) at data character 2 is not a hex digit");
    EXPECT_EQ(lcd.stop(SIGINT), 1);
    // The line break in the pattern matters: the summary itself contains "LCD write" after a
    // bracket and would match without it.
    EXPECT_THAT(lcd.output(), Not(HasSubstr("\nLCD write")));
    EXPECT_THAT(lcd.output(), HasSubstr("Summary: 1 frame"));
}

TEST(ToolPty, PacedReceiverHoldsTheLineWithXoffAndReleasesItWithXon) {
    test::LcdProcess lcd(DOTMASON_LCD, {"--no-window", "--baud", "9600", "--rx-buffer", "32"});
    test::ProgramEnd port(listeningPath(lcd), false); // sees XON and XOFF as bytes
    // Width 20 and height 04 are hex, so 32 x 4 = 128 bytes follow as 256 digits, far more than a
    // receive buffer of 32 holds.
    port.send("@04000002004]" + std::string(256, '5'));
    EXPECT_THAT(lcd.waitForLine("LCD write"), HasSubstr("; 128 bytes in "));
    const std::string flow = port.receiveUntil('\x11', 200);
    ASSERT_GE(flow.size(), 2u);
    EXPECT_EQ(flow.front(), '\x13');
    EXPECT_EQ(flow.back(), '\x11');
    EXPECT_EQ(lcd.stop(), 0);
}

TEST(ToolPty, ListensOnAGivenDevice) {
    dm::test::Controller line; // its far end stands for the program's serial adapter
    test::LcdProcess lcd(DOTMASON_LCD, {"--no-window", "--baud", "115200", line.path()});
    EXPECT_EQ(lcd.waitForLine("Listening on "), "Listening on " + line.path());
    // The digits split into 3, 40, 0000, 10 and 02: buffer hex 40 is 64 and X hex 10 is 16.
    line.send("@34000001002]");
    EXPECT_THAT(lcd.waitForLine("EEPROM to LCD"),
                StartsWith("EEPROM to LCD: buffer 64, address 0, X 16, Y 2; vertical; 0 bytes"));
    EXPECT_EQ(lcd.stop(), 0);
}

TEST(ToolPty, UnusableCommandLineExitsWithTwo) {
    for (const auto& options : std::vector<std::vector<std::string>>{
             {"--size", "128"}, {"--rx-buffer", "2"}, {"--start", ""}, {"--bogus"}}) {
        test::LcdProcess lcd(DOTMASON_LCD, options);
        EXPECT_EQ(lcd.stop(0), 2) << options.front();
        EXPECT_THAT(lcd.output(), Not(HasSubstr("Listening")));
    }
}

} // namespace
} // namespace dm
