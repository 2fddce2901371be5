/*
 * Sends EEPROM writes from dm::Transfers through a real dm::QtSerialPort to a test Controller,
 * which holds the line, stops reading or vanishes. Each test arranges its disturbance, then calls
 * writeEeprom(), which starts the write and turns the event loop until the transfer has ended.
 * Afterwards the bytes that reached the controller are compared with message, and the view and
 * logEntries show how the transfer reported its end. Disturbances in the middle of a transfer hang
 * on the counts passed to onProgress.
 */
#include "link/QtSerialPort.h"
#include "link/Transfer.h"

#include "base/Error.h"
#include "tests/support/Pty.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using dm::test::Controller;
using dm::test::processEventsUntil;

class QuietView final : public dm::TransferView {
public:
    std::function<void(std::size_t)> onProgress;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    int portsLost = 0;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showError(const std::string& text) override { errors.push_back(text); }
    void setOutBuff(std::size_t) override {}
    std::string chrDelayText() override { return "0"; }
    void sendingStarted(bool) override {}
    void sendingEnded() override {}
    void progress(std::size_t sent, std::size_t) override {
        // Tests that don't set onProgress leave it empty, and calling an empty std::function
        // throws.
        if (onProgress)
            onProgress(sent);
    }
    void portLost() override { ++portsLost; }
};

// An EEPROM write of a 256 x 128 picture: 13 frame characters and 8192 digits.
class TransferPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm::test::ensureApplication();
        dm::LineSettings settings;
        // The path has to be in the port's settings before open(), which is what connects it to
        // this controller.
        settings.port = controller.path();
        port.applyLineSettings(settings);
        port.open();
        hexPath = (std::filesystem::temp_directory_path() /
                   ("dm-transfer-pty-" + std::to_string(::getpid()) + ".eep"))
                      .string();
        // Each pass adds two digits, one from a rising and one from a falling sequence: "0F",
        // "1E", "2D" and so on. 4096 passes give the 8192 digits.
        for (int i = 0; i < 4096; ++i)
            data += "0123456789ABCDEF"[i % 16], data += "FEDCBA9876543210"[i % 16];
        // The line break ends the hex line in the file and isn't part of message, so a transfer
        // that sent it would fail the comparison.
        std::ofstream(hexPath, std::ios::binary) << data << "\r\n";
        message = "@24000001000]" + data;
    }
    void TearDown() override { std::filesystem::remove(hexPath); }

    // Starts the write and runs the event loop until it has ended.
    void writeEeprom() {
        // The call returns with the transfer still under way; the rest of the work happens in
        // events, so the loop must turn here.
        transfers.writeEeprom([] { return std::string("@24000001000]"); }, hexPath,
                              [this] { ++logEntries; });
        EXPECT_TRUE(processEventsUntil([&] { return !transfers.running(); }))
            << "the transfer did not end";
    }

    Controller controller;
    dm::QtSerialPort port;
    QuietView view;
    // Built from port and view, so it's declared after them and, members being destroyed in
    // reverse order, goes before them.
    dm::Transfers transfers{port, view};
    std::string hexPath;
    std::string data;
    std::string message;
    int logEntries = 0;
};

TEST_F(TransferPtyTest, XoffPausesXonResumesAndNothingIsLost) {
    std::size_t arrivedWhileHeld = 0;
    std::thread releaser;
    view.onProgress = [&](std::size_t sent) {
        if (sent != 100)
            return;
        EXPECT_TRUE(controller.holdLine());
        // A second thread waits and sends XON, because this callback runs inside the transfer and
        // must return for the event loop to go on.
        releaser = std::thread([&] {
            arrivedWhileHeld = controller.settle(300).size();
            controller.sendXon();
        });
    };
    writeEeprom();
    // Joining comes before arrivedWhileHeld is read, since the other thread writes it. A
    // std::thread still joinable at its destruction would end the program.
    releaser.join();
    EXPECT_LT(arrivedWhileHeld, message.size()) << "XOFF did not hold the line";
    EXPECT_EQ(controller.waitFor(message.size()), message);
    EXPECT_EQ(logEntries, 1);
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(TransferPtyTest, XoffHeldPastTheTimeOutStopsWithTheCountAndNoLog) {
    // With nothing added per character the write time-out is 1000 ms, and the transfer allows a
    // second more, hence the 2.0 s in the expected message.
    port.setWriteTotalMultiplier(0); // a character may wait 1000 ms
    view.onProgress = [&](std::size_t sent) {
        if (sent == 50) {
            EXPECT_TRUE(controller.holdLine());
        }
    };
    writeEeprom();
    EXPECT_EQ(logEntries, 0);
    ASSERT_EQ(view.errors.size(), 1u);
    // The characters counted as sent reach the controller a moment later,
    // later still on a loaded machine.
    const std::string counted = "timed out: ";
    const std::size_t at = view.errors[0].find(counted);
    ASSERT_NE(at, std::string::npos) << view.errors[0];
    // std::stoul reads the digits after "timed out: " and stops at the space. Waiting for that
    // many first, then for quiet, catches characters sent beyond the count too.
    controller.waitFor(std::stoul(view.errors[0].substr(at + counted.size())));
    const std::string arrived = controller.settle(100);
    EXPECT_EQ(view.errors[0], "Sending on port " + controller.path() +
                                  " timed out: " + std::to_string(arrived.size()) + " of " +
                                  std::to_string(message.size()) +
                                  " characters sent; no character could leave for 2.0 s while "
                                  "software flow control was on (the device sent XOFF, or the "
                                  "line is stuck)");
    EXPECT_EQ(arrived, message.substr(0, arrived.size()));
}

// A controller busy elsewhere reads nothing for a while: what the system has
// taken is its to read later, through a close of the port and a reopen.
TEST_F(TransferPtyTest, SilentControllerGetsTheWholeWriteAfterTheCloseAndAReopen) {
    // Nobody reads during the whole write, yet one log entry is expected: the entry depends on the
    // system having taken the characters, not on the controller having read them.
    controller.setReading(false);
    writeEeprom();
    EXPECT_EQ(logEntries, 1);
    port.close();
    port.open();
    controller.setReading(true);
    EXPECT_EQ(controller.waitFor(message.size()), message);
}

TEST_F(TransferPtyTest, ControllerGoneMidTransferEndsItWithTheClosedPort) {
    view.onProgress = [&](std::size_t sent) {
        if (sent == 300)
            controller.vanish();
    };
    writeEeprom();
    EXPECT_EQ(view.errors, std::vector<std::string>{"Cannot write to port " + controller.path() +
                                                    ": the device was disconnected"});
    // The lost device must be reported once through portLost(), besides the error box.
    EXPECT_EQ(view.portsLost, 1);
    EXPECT_FALSE(port.connected());
    EXPECT_EQ(logEntries, 0);
}

} // namespace
