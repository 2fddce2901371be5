// The program's window sends to the reference firmware running in
// dotmason-sim, as a user does without hardware: the simulated display and
// EEPROM must hold what was sent, with no character lost on the way.

#include "tests/support/LcdProcess.h"
#include "tests/support/ProgramMessages.h"
#include "tests/support/Pty.h"
#include "tests/support/ui/WindowFixture.h"

#include "link/QtSerialPort.h"
#include "ui/conversion/ConversionController.h"
#include "ui/document/DocumentController.h"
#include "ui/document/PictureView.h"
#include "ui/link/LinkController.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

#include <array>
#include <cstdio>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// What the display should show, pixel by pixel.
using Display = std::array<std::array<bool, 128>, 64>;

// A vertical-layout picture drawn at a column and a page: whole bands of 8
// rows are replaced, as the controller writes whole bytes.
void draw(Display& display, const dm::Image& picture, int column, int page) {
    const int bands = (picture.height() + 7) / 8;
    for (int y = 0; y < bands * 8; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int dx = column + x;
            const int dy = page * 8 + y;
            if (dx < 128 && dy < 64)
                display[dy][dx] = picture.contains(x, y) && dm::isDark(picture.pixel(x, y));
        }
}

void expectShows(const std::string& png, const Display& display) {
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(128, 64)) << png;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(qGray(image.pixel(x, y)) < 128, display[y][x]) << "pixel " << x << "," << y;
}

struct PictureCase {
    const char* name;
    int width;
    int height;
    int lcdX; // pixels
    int lcdY; // pages
    int address;
};

class WindowOnSim : public WindowTest {
protected:
    // Opens the window's port on the line the simulator announces.
    void openPortOn(dm::test::LcdProcess& sim) {
        const std::string listening = sim.waitForLine("Listening on ", 60000);
        ASSERT_THAT(listening, StartsWith("Listening on /dev/pts/"));
        dm::LineSettings line = form->link().port().lineSettings();
        line.port = listening.substr(std::string("Listening on ").size());
        form->link().port().applyLineSettings(line);
        form->btnComOpen->click();
        ASSERT_TRUE(form->link().port().connected()) << dialogs.errors.join(' ').toStdString();
    }
};

class WindowSim : public WindowOnSim, public ::testing::WithParamInterface<PictureCase> {
protected:
    // Waits until the firmware has carried out this many frames in all.
    void waitForDone(dm::test::LcdProcess& sim, int done) {
        const std::string prefix = "Frames: seen " + std::to_string(done) + ", done " +
                                   std::to_string(done) + ", skipped 0, horizontal 0;";
        ASSERT_THAT(sim.waitForLine(prefix, 60000), StartsWith(prefix)) << sim.output();
    }
    void send(QPushButton* button) {
        button->click();
        ASSERT_TRUE(
            dm::test::processEventsUntil([&] { return !form->link().transferRunning(); }, 60000));
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    }
};

TEST_P(WindowSim, LcdWritesEepromWriteAndEepromToLcdReachTheFirmware) {
    const PictureCase& c = GetParam();
    const std::string png = path("lcd.png");
    const std::string eeprom = path("eeprom.bin");
    dm::test::LcdProcess sim(DOTMASON_SIM, {"--no-window", "--png", png, "--eeprom-file", eeprom});
    ASSERT_NO_FATAL_FAILURE(openPortOn(sim));
    form->edChrDelay->setText("0");

    const dm::Image picture = dm::test::patternPicture(c.width, c.height);
    form->document().setPath(path("pic.bmp"));
    form->Image1->setImage(picture);
    form->ConvertBtn->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();

    Display display{};
    // Cleared first, at its place.
    form->cbCLR->setChecked(true);
    form->edLcdX->setText(QString::number(c.lcdX));
    form->edLcdY->setText(QString::number(c.lcdY));
    send(form->btnWrLCD);
    waitForDone(sim, 1);
    draw(display, picture, c.lcdX, c.lcdY);
    expectShows(png, display);

    // Not cleared: the first picture stays where the second does not cover it.
    form->cbCLR->setChecked(false);
    form->edLcdX->setText("0");
    form->edLcdY->setText("0");
    send(form->btnWrLCD);
    waitForDone(sim, 2);
    draw(display, picture, 0, 0);
    expectShows(png, display);

    form->edEepAddr->setText(QString::number(c.address));
    send(form->btnEepSave);
    waitForDone(sim, 3);
    const std::string stored = readFile(eeprom);
    ASSERT_EQ(stored.size(), 32768u);
    std::string sent = readFile(form->conversion().state().hexStreamPath);
    sent = sent.substr(0, sent.find('\r'));
    std::string hex;
    for (std::size_t i = 0; i < sent.size() / 2; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X",
                      static_cast<unsigned char>(stored[static_cast<std::size_t>(c.address) + i]));
        hex += pair;
    }
    EXPECT_EQ(hex, sent);

    // Cleared by a blank picture first, then drawn from the EEPROM at 0, 0.
    form->cbCLR->setChecked(true);
    form->edLcdX->setText("0");
    form->edLcdY->setText("0");
    form->Image1->setImage(dm::Image(8, 8));
    form->ConvertBtn->click();
    send(form->btnWrLCD);
    waitForDone(sim, 4);
    display = Display{};
    expectShows(png, display);
    form->edLcdX->setText(QString::number(c.width));
    form->edLcdY->setText(QString::number((c.height + 7) / 8));
    send(form->btnEepReead);
    waitForDone(sim, 5);
    draw(display, picture, 0, 0);
    expectShows(png, display);

    // The port lets go of the line before the simulator's end goes.
    form->btnComOpen->click();
    EXPECT_EQ(sim.stop(), 0);
    EXPECT_THAT(sim.output(), HasSubstr("UART overruns (firmware): 0\n"));
    EXPECT_THAT(sim.output(), HasSubstr("ring-buffer overflows: 0\n"));
    EXPECT_THAT(sim.output(), HasSubstr("overruns on the line: 0\n"));
    EXPECT_THAT(sim.output(), HasSubstr("display writes while busy: 0\n"));
    EXPECT_THAT(sim.output(), HasSubstr("display writes to no half: 0\n"));
}

// The horizontal layout has no controller of its kind on this board: the
// firmware sees the chunk delimiter before it draws and ignores the frame.
TEST_F(WindowOnSim, AHorizontalLcdWriteIsIgnoredByTheKs0108Firmware) {
    const std::string png = path("lcd.png");
    dm::test::LcdProcess sim(DOTMASON_SIM, {"--no-window", "--png", png});
    ASSERT_NO_FATAL_FAILURE(openPortOn(sim));
    form->edChrDelay->setText("0");
    form->document().setPath(path("pic.bmp"));
    form->Image1->setImage(dm::test::patternPicture(128, 64));
    form->Button1->click(); // Convert Horiz
    form->btnWrLCD->click();
    ASSERT_TRUE(
        dm::test::processEventsUntil([&] { return !form->link().transferRunning(); }, 60000));
    const std::string ignored = "Frames: seen 1, done 0, skipped 0, horizontal 1;";
    ASSERT_THAT(sim.waitForLine(ignored, 60000), StartsWith(ignored)) << sim.output();
    form->btnComOpen->click();
    EXPECT_EQ(sim.stop(), 0);
    expectShows(png, Display{});
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pictures, WindowSim,
                         ::testing::Values(PictureCase{"Full128x64", 128, 64, 0, 0, 0},
                                           PictureCase{"Half64x32AtX32Y2", 64, 32, 32, 2, 1000},
                                           PictureCase{"Small8x8", 8, 8, 0, 0, 32760}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
