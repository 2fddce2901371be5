// The program's window sends to the reference controller over a
// pseudo-terminal, as a user does with `make run` and dotmason-lcd.

#include "tests/support/LcdProcess.h"
#include "tests/support/ProgramMessages.h"
#include "tests/support/Pty.h"
#include "tests/support/ui/WindowFixture.h"

#include "base/Hex.h"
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

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Does not own the picture, which has to outlive the check. The left value is the display column
// where the picture's column 0 lands.
struct Placed {
    const dm::Image* picture;
    int left;
};

// The receiver's display as its PNG shows it equals the pictures placed at
// the top at their columns, and is off everywhere else.
void expectDisplayShows(const std::string& png, std::vector<Placed> placed) {
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(128, 64)) << png;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Stays light unless a placed picture covers the pixel; if two overlapped, the later
            // entry would decide.
            bool want = false;
            for (const Placed& p : placed)
                if (p.picture->contains(x - p.left, y))
                    want = dm::isDark(p.picture->pixel(x - p.left, y));
            ASSERT_EQ(qGray(image.pixel(x, y)) < 128, want) << "pixel " << x << "," << y;
        }
}

// One byte layout's view of the same 32 by 16 picture. Vertical bytes count pixels across and
// groups of 8 rows down, so it is 32 by 2; horizontal ones count bytes across and rows down, so it
// is 4 by 16.
struct LayoutCase {
    const char* name;
    // A pointer to member, because no form exists yet when the cases are built.
    QPushButton* TImageForm::*convert;
    const char* lcdX;  // 40 pixels in the layout's units
    const char* sizeX; // the picture's size in the layout's units
    const char* sizeY;
    const char* receiverLines[3];
};

class WindowPty : public WindowTest, public ::testing::WithParamInterface<LayoutCase> {};

// Three transfers share one connection: the picture goes straight to the display at column 40,
// then into the EEPROM at address 100, and from there to the display at column 0. The last step
// needs what the receiver kept from the two before it.
TEST_P(WindowPty, LcdWriteEepromWriteAndEepromToLcdReachTheReceiver) {
    const LayoutCase& c = GetParam();
    const std::string png = path("lcd.png");
    const std::string eeprom = path("eeprom.bin");
    dm::test::LcdProcess receiver(DOTMASON_LCD,
                                  {"--no-window", "--png", png, "--eeprom-file", eeprom});
    const std::string listening = receiver.waitForLine("Listening on ");
    ASSERT_THAT(listening, StartsWith("Listening on /dev/pts/"));
    // Starts from the port's present settings so that only the device name changes. They have to
    // be applied before the button opens the port.
    dm::LineSettings line = form->link().port().lineSettings();
    line.port = listening.substr(std::string("Listening on ").size());
    form->link().port().applyLineSettings(line);
    form->btnComOpen->click();
    ASSERT_TRUE(form->link().port().connected()) << dialogs.errors.join(' ').toStdString();

    const dm::Image picture = dm::test::patternPicture(32, 16);
    form->document().setPath(path("pic.bmp"));
    form->Image1->setImage(picture);
    (form.get()->*c.convert)->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();

    // The transfer needs the event loop, so events are processed until it ends. The receiver's
    // report is awaited after that, because the files it writes are read next.
    auto send = [&](QPushButton* button, int line) {
        button->click();
        EXPECT_TRUE(
            dm::test::processEventsUntil([&] { return !form->link().transferRunning(); }, 10000));
        EXPECT_THAT(receiver.waitForLine(c.receiverLines[line]), StartsWith(c.receiverLines[line]))
            << receiver.output();
    };
    form->cbCLR->setChecked(true);
    form->edLcdX->setText(c.lcdX);
    send(form->btnWrLCD, 0);
    expectDisplayShows(png, {{&picture, 40}});

    form->edEepAddr->setText("100");
    send(form->btnEepSave, 1);
    std::ifstream stored(eeprom, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stored), {}};
    ASSERT_EQ(bytes.size(), 32768u);
    // 32 x 16 / 8 = 64 bytes, so addresses 100 to 163 of the EEPROM file must hold the picture.
    std::string hex;
    for (int i = 100; i < 100 + 64; ++i)
        dm::appendHexByte(hex, static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]));
    // The first line of the hex stream, once its ] marks are gone, is compared digit for digit
    // with the stored bytes.
    std::string sent = readFile(form->conversion().state().hexStreamPath);
    sent = sent.substr(0, sent.find('\r'));
    std::erase(sent, ']');
    EXPECT_EQ(hex, sent);
    EXPECT_THAT(readFile(path("eeprom.log")),
                HasSubstr("Res:32x16 Bytes: 64 Addr: 0064 to 003F\r\n"));

    // For this command the X and Y edits carry the picture's size and not a position, as the
    // receiver's third line shows.
    form->edLcdX->setText(c.sizeX);
    form->edLcdY->setText(c.sizeY);
    send(form->btnEepReead, 2);
    // The first picture is still at column 40 although cbCLR is checked, so this transfer did not
    // clear the display. Columns 0 to 31 and 40 to 71 do not overlap.
    expectDisplayShows(png, {{&picture, 0}, {&picture, 40}});

    // The port lets go of the line before the receiver's end goes (see Controller).
    form->btnComOpen->click();
    EXPECT_FALSE(form->link().port().connected());
    EXPECT_EQ(receiver.stop(), 0);
    EXPECT_THAT(receiver.output(), Not(HasSubstr("warning:"))) << receiver.output();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowPty,
    ::testing::Values(
        LayoutCase{"Vertical",
                   &TImageForm::ConvertBtn,
                   "40",
                   "32",
                   "2",
                   {"LCD write, cleared first: buffer 64, X 40, Y 0, width 32, height 2; vertical",
                    "EEPROM write: buffer 64, address 100, byte count 64; vertical",
                    "EEPROM to LCD: buffer 64, address 100, X 32, Y 2; vertical"}},
        LayoutCase{"Horizontal",
                   &TImageForm::Button1,
                   "5",
                   "4",
                   "16",
                   {"LCD write, cleared first: buffer 64, X 5, Y 0, width 4, height 16; "
                    "horizontal",
                    "EEPROM write: buffer 64, address 100, byte count 64; horizontal",
                    "EEPROM to LCD: buffer 64, address 100, X 4, Y 16; horizontal"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
