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

class QuietView final : public dm::TransferView {
public:
    std::function<void(std::size_t)> onProgress;
    std::vector<std::string> messages;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    void setOutBuff(std::size_t) override {}
    std::string chrDelayText() override { return "0"; }
    void sendingStarted(bool) override {}
    void sendingEnded() override {}
    bool progress(std::size_t sent, std::size_t) override {
        if (onProgress)
            onProgress(sent);
        return true;
    }
    void pause(int) override {}
};

// An EEPROM write of a 256 x 128 picture: 13 frame characters and 8192 digits.
class TransferPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm::test::ensureApplication();
        dm::LineSettings settings;
        settings.port = controller.path();
        port.applyLineSettings(settings);
        port.open();
        hexPath = (std::filesystem::temp_directory_path() /
                   ("dm-transfer-pty-" + std::to_string(::getpid()) + ".eep"))
                      .string();
        for (int i = 0; i < 4096; ++i)
            data += "0123456789ABCDEF"[i % 16], data += "FEDCBA9876543210"[i % 16];
        std::ofstream(hexPath, std::ios::binary) << data << "\r\n";
    }
    void TearDown() override { std::filesystem::remove(hexPath); }

    void writeEeprom() {
        transfers.writeEeprom([] { return std::string("@24000001000]"); }, hexPath,
                              [this] { ++logEntries; });
    }

    Controller controller;
    dm::QtSerialPort port;
    QuietView view;
    dm::Transfers transfers{port, view};
    std::string hexPath;
    std::string data;
    int logEntries = 0;
};

TEST_F(TransferPtyTest, XoffPausesXonResumesAndNothingIsLost) {
    std::size_t arrivedWhileHeld = 0;
    std::thread releaser;
    view.onProgress = [&](std::size_t sent) {
        if (sent != 100)
            return;
        controller.sendXoff();
        releaser = std::thread([&] {
            arrivedWhileHeld = controller.settle(300).size();
            controller.sendXon();
        });
    };
    writeEeprom();
    releaser.join();
    const std::string message = "@24000001000]" + data;
    EXPECT_LT(arrivedWhileHeld, message.size()) << "XOFF did not hold the line";
    EXPECT_EQ(controller.waitFor(message.size(), 5000), message);
    EXPECT_EQ(logEntries, 1);
}

TEST_F(TransferPtyTest, XoffHeldPastTheTimeOutStopsWithTheCountAndNoLog) {
    port.setWriteTotalMultiplier(0); // a character may wait 1000 ms
    view.onProgress = [&](std::size_t sent) {
        if (sent == 50)
            controller.sendXoff();
    };
    std::string error;
    try {
        writeEeprom();
    } catch (const dm::Error& e) {
        error = e.what();
    }
    EXPECT_EQ(logEntries, 0);
    const std::string arrived = controller.settle(100);
    const std::string expected = std::to_string(arrived.size()) + " of " +
                                 std::to_string(13 + data.size()) + " characters sent";
    EXPECT_NE(error.find(expected), std::string::npos) << error << " / arrived " << arrived.size();
    EXPECT_EQ(arrived, ("@24000001000]" + data).substr(0, arrived.size()));
    EXPECT_FALSE(transfers.running());
}

} // namespace
