#include "link/QtSerialPort.h"

#include "base/Error.h"
#include "tests/support/Pty.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace {

using dm::test::Controller;

class Lamps final : public dm::PortLamps {
public:
    bool connection = false;
    bool receive = false;
    int sendChanges = 0;
    bool send = false;
    void connectionLamp(bool lit) override { connection = lit; }
    void receiveLamp(bool lit) override { receive = lit; }
    void sendLamp(bool lit) override {
        send = lit;
        ++sendChanges;
    }
};

class PortPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm::test::ensureApplication();
        dm::LineSettings settings = port.lineSettings();
        settings.port = controller.path();
        port.applyLineSettings(settings);
    }

    Controller controller;
    Lamps lamps;
    dm::QtSerialPort port{&lamps};
};

TEST(PortStartUp, SettingsAreTheControllersDefaults) {
    dm::test::ensureApplication();
    dm::QtSerialPort port;
    EXPECT_EQ(port.port(), "COM1");
    EXPECT_EQ(port.lineSettings(), dm::LineSettings{});
    EXPECT_EQ(port.inputSize(), 1024);
    EXPECT_EQ(port.outputSize(), 8096);
    EXPECT_EQ(port.readTotalMultiplier(), 0);
    EXPECT_EQ(port.writeTotalMultiplier(), 100);
    EXPECT_EQ(port.writeTotalConstant(), 1000);
    EXPECT_FALSE(port.connected());
}

TEST(PortOpen, FailureNamesThePortAndTheReason) {
    dm::test::ensureApplication();
    dm::QtSerialPort port;
    dm::LineSettings settings;
    settings.port = "/dev/dotmason-no-such-port";
    port.applyLineSettings(settings);
    try {
        port.open();
        FAIL() << "opened a port that does not exist";
    } catch (const dm::Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("/dev/dotmason-no-such-port"), std::string::npos) << message;
        EXPECT_GT(message.size(),
                  std::string("Cannot open port /dev/dotmason-no-such-port: ").size())
            << "no reason given";
    }
    EXPECT_FALSE(port.connected());

    settings.port.clear();
    port.applyLineSettings(settings);
    EXPECT_THROW(port.open(), dm::Error);
    EXPECT_FALSE(port.connected());
}

TEST_F(PortPtyTest, OpenWriteCloseDriveTheLampsAndBytesArriveExactly) {
    port.open();
    EXPECT_TRUE(port.connected());
    EXPECT_TRUE(lamps.connection);
    port.open(); // opening an open port does nothing
    EXPECT_TRUE(port.connected());

    const std::string bytes = std::string("@04000008008]") + '\0' + "\xff\n\r" + "0A";
    EXPECT_EQ(port.write(bytes), bytes.size());
    EXPECT_EQ(port.write("1"), 1u);
    EXPECT_TRUE(lamps.send);
    EXPECT_EQ(lamps.sendChanges, 1) << "the sending lamp flickers between writes";
    EXPECT_EQ(controller.waitFor(bytes.size() + 1, 2000), bytes + "1");
    for (int i = 0; i < 100 && lamps.send; ++i) {
        QCoreApplication::processEvents();
        controller.settle(5);
    }
    EXPECT_FALSE(lamps.send) << "the sending lamp stayed lit on an idle line";

    port.close();
    port.close();
    EXPECT_FALSE(port.connected());
    EXPECT_FALSE(lamps.connection);
    EXPECT_THROW(port.write("x"), dm::Error);
}

TEST_F(PortPtyTest, OnlyXonResumesAfterXoff) {
    port.setWriteTotalMultiplier(0);
    port.open();
    int terminal = ::open(controller.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios tio{};
    ::tcgetattr(terminal, &tio);
    ::close(terminal);
    EXPECT_TRUE(tio.c_iflag & IXON);
    EXPECT_TRUE(tio.c_iflag & IXOFF);
    EXPECT_FALSE(tio.c_iflag & IXANY) << "any character would restart the output";
    EXPECT_EQ(tio.c_cc[VSTART], 17);
    EXPECT_EQ(tio.c_cc[VSTOP], 19);

    controller.sendXoff();
    controller.send("A"); // neither a plain character...
    controller.settle(50);
    EXPECT_EQ(port.write("1"), 0u) << "XOFF did not hold the output";
    controller.sendXon(); // ...but XON restarts it
    controller.settle(50);
    EXPECT_EQ(port.write("2"), 1u);
    EXPECT_EQ(controller.waitFor(1, 1000), "2") << "the timed-out character was not dropped";
}

TEST_F(PortPtyTest, ReopeningRestartsAnOutputStoppedInAnEarlierSession) {
    port.setWriteTotalMultiplier(0);
    port.open();
    controller.sendXoff();
    controller.settle(50);
    EXPECT_EQ(port.write("x"), 0u);
    port.close();
    port.open();
    EXPECT_EQ(port.write("y"), 1u);
    EXPECT_EQ(controller.waitFor(1, 1000), "y");
}

TEST_F(PortPtyTest, ChangedDeviceReopensAnOpenPort) {
    port.open();
    Controller other;
    dm::LineSettings settings = port.lineSettings();
    settings.port = other.path();
    settings.baudRate = 9600;
    port.applyLineSettings(settings);
    EXPECT_TRUE(port.connected());
    EXPECT_EQ(port.port(), other.path());
    EXPECT_EQ(port.write("z"), 1u);
    EXPECT_EQ(other.waitFor(1, 1000), "z");
    EXPECT_EQ(controller.settle(50), "");
}

TEST_F(PortPtyTest, RefusedSettingNamesTheStepAndLeavesThePortClosed) {
    dm::LineSettings settings = port.lineSettings();
    settings.stopBits = dm::StopBits::OneAndHalf; // no such thing on this system
    port.applyLineSettings(settings);
    try {
        port.open();
        FAIL() << "1.5 stop bits were accepted";
    } catch (const dm::Error& error) {
        EXPECT_NE(std::string(error.what()).find("1.5 stop bits"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(port.connected());
    EXPECT_FALSE(lamps.connection);
    settings.stopBits = dm::StopBits::One;
    port.applyLineSettings(settings);
    port.open();
    EXPECT_TRUE(port.connected()) << "the device was not released";
}

TEST_F(PortPtyTest, CustomFlowControlKeepsTheFlagsInUse) {
    dm::LineSettings settings = port.lineSettings();
    settings.flowControl = dm::FlowControl::Custom;
    port.applyLineSettings(settings);
    EXPECT_EQ(port.lineSettings().flowControl, dm::FlowControl::Software);
}

TEST_F(PortPtyTest, ReceivedCharactersLightTheReceiveLamp) {
    port.open();
    controller.send("ok");
    for (int i = 0; i < 100 && !lamps.receive; ++i) {
        QCoreApplication::processEvents();
        controller.settle(5);
    }
    EXPECT_TRUE(lamps.receive);
}

} // namespace
