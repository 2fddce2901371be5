/*
 * Runs the serial port against a pseudo-terminal whose far end is played by a test controller. The
 * fixture points a closed port at that terminal and attaches recorders for lamps and events; a
 * test then opens it, sends, and turns the event loop until a condition holds or time runs out.
 * Results are checked on three sides: what the port reports, what the recorders saw and what the
 * controller received. Settings applied to a closed port are tried only when it opens, while on an
 * open port they take effect at once or are all put back.
 */
#include "link/QtSerialPort.h"

#include "base/Error.h"
#include "tests/support/Pty.h"

#include <gtest/gtest.h>

#include <functional>
#include <termios.h>

namespace {

using dm::test::Controller;
using dm::test::processEventsUntil;

class Lamps final : public dm::PortLamps {
public:
    bool connection = false;
    bool receive = false;
    // Counts only the times the lamp goes on, so a short flash is still seen after it has gone
    // out.
    int receiveLightings = 0;
    // Counts calls in both directions; a lamp lit once and not yet put out gives 1.
    int sendChanges = 0;
    bool send = false;
    void connectionLamp(bool lit) override { connection = lit; }
    void receiveLamp(bool lit) override {
        receive = lit;
        receiveLightings += lit ? 1 : 0;
    }
    void sendLamp(bool lit) override {
        send = lit;
        ++sendChanges;
    }
};

class Events final : public dm::PortEvents {
public:
    int writes = 0;
    // Optional hook that runs inside the notification, for checks that cannot wait until the event
    // loop returns.
    std::function<void()> onWritten;
    std::vector<std::string> failures;
    // Kept apart from the write failures so that a test can tell a vanished device from a refused
    // write.
    std::vector<std::string> losses;
    void written() override {
        ++writes;
        if (onWritten)
            onWritten();
    }
    void timerExpired() override {}
    void writeFailed(const std::string& message) override { failures.push_back(message); }
    void lost(const std::string& message) override { losses.push_back(message); }
};

class PortPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dm::test::ensureApplication();
        dm::LineSettings settings = port.lineSettings();
        settings.port = controller.path();
        port.applyLineSettings(settings);
        port.setEvents(&events);
    }
    // Detaches the recorder so that it gets no more calls while the fixture is taken down.
    void TearDown() override { port.setEvents(nullptr); }

    // Sends and waits until the system has taken everything.
    bool sendAll(const std::string& text, int milliseconds = dm::test::waitLimitMilliseconds) {
        // The result is false when time runs out first. Tests of a held line rely on that and pass
        // a short limit. An empty queue says nothing about whether the controller has read the
        // bytes.
        port.send(text);
        return processEventsUntil([&] { return port.portQueue() == 0; }, milliseconds);
    }

    // The line as the far end of the pseudo-terminal sees it.
    termios terminalSettings() const {
        termios tio{};
        // Opening the same terminal again gives access to the settings the port has made. O_NOCTTY
        // keeps it from becoming the controlling terminal of the test process.
        const int terminal = ::open(controller.path().c_str(), O_RDWR | O_NOCTTY);
        EXPECT_GE(terminal, 0);
        ::tcgetattr(terminal, &tio);
        ::close(terminal);
        return tio;
    }

    Controller controller;
    Lamps lamps;
    Events events;
    // Declared last and so destroyed first, while the lamps it points to still exist.
    dm::QtSerialPort port{&lamps};
};

TEST(PortStartUp, SettingsAreTheControllersDefaults) {
    dm::test::ensureApplication();
    // Built without lamps: the pointer is optional.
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
    // Naming a missing device is accepted while the port is closed; the error comes from opening
    // it.
    port.applyLineSettings(settings);
    try {
        port.open();
        FAIL() << "opened a port that does not exist";
    } catch (const dm::Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("/dev/dotmason-no-such-port"), std::string::npos) << message;
        // A message longer than its fixed beginning must carry a reason. The wording is left open
        // because it depends on the system.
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

TEST_F(PortPtyTest, OpenSendCloseDriveTheLampsAndBytesArriveExactly) {
    port.open();
    EXPECT_TRUE(port.connected());
    EXPECT_TRUE(lamps.connection);
    port.open(); // opening an open port does nothing
    EXPECT_TRUE(port.connected());

    // Holds a zero byte, FF and both line end characters, which a terminal in text mode could
    // change or drop. The zero is added as a char because a literal would end there.
    const std::string bytes = std::string("@04000008008]") + '\0' + "\xff\n\r" + "0A";
    // Looked at as the queue runs empty: the lamp's own timer may run out in
    // the same pass of a busy event loop.
    int sendChangesWhenEmpty = 0;
    events.onWritten = [&] {
        if (port.portQueue() == 0)
            sendChangesWhenEmpty = lamps.sendChanges;
    };
    port.send(bytes);
    // Queued right behind the first text, so the lamp has to stay lit across both.
    port.send("1");
    EXPECT_TRUE(lamps.send);
    EXPECT_TRUE(processEventsUntil([&] { return events.writes > 0 && port.portQueue() == 0; }));
    EXPECT_EQ(controller.waitFor(bytes.size() + 1), bytes + "1");
    EXPECT_EQ(sendChangesWhenEmpty, 1) << "the sending lamp flickers between writes";
    EXPECT_TRUE(processEventsUntil([&] { return !lamps.send; }))
        << "the sending lamp stayed lit on an idle line";

    port.close();
    port.close();
    EXPECT_FALSE(port.connected());
    EXPECT_FALSE(lamps.connection);
    // Sending on a closed port throws and leaves nothing behind in either queue.
    EXPECT_THROW(port.send("x"), dm::Error);
    EXPECT_EQ(port.portQueue(), 0u);
    EXPECT_EQ(port.lineQueue(), 0u);
}

TEST_F(PortPtyTest, OnlyXonResumesAfterXoff) {
    port.open();
    const termios tio = terminalSettings();
    EXPECT_TRUE(tio.c_iflag & IXON);
    EXPECT_TRUE(tio.c_iflag & IXOFF);
    EXPECT_FALSE(tio.c_iflag & IXANY) << "any character would restart the output";
    // 17 is XON and 19 is XOFF in ASCII.
    EXPECT_EQ(tio.c_cc[VSTART], 17);
    EXPECT_EQ(tio.c_cc[VSTOP], 19);

    ASSERT_TRUE(controller.holdLine());
    controller.send("A"); // neither a plain character...
    ASSERT_TRUE(controller.waitUntilDelivered());
    // False is the wanted result: the queue must not empty while the line is held.
    EXPECT_FALSE(sendAll("1", 200)) << "XOFF did not hold the output";
    EXPECT_EQ(controller.settle(50), "");
    controller.sendXon(); // ...but XON restarts it
    // The character that was held back arrives now without being sent again.
    EXPECT_TRUE(processEventsUntil([&] { return controller.received() == "1"; }));
}

TEST_F(PortPtyTest, ReopeningRestartsAnOutputStoppedInAnEarlierSession) {
    port.open();
    ASSERT_TRUE(controller.holdLine());
    EXPECT_FALSE(sendAll("x", 200));
    // Drops the x still waiting, so that only the y can arrive after reopening.
    port.discardOutput();
    EXPECT_EQ(port.portQueue(), 0u);
    port.close();
    port.open();
    EXPECT_TRUE(sendAll("y"));
    EXPECT_EQ(controller.waitFor(1), "y");
}

// What the system has taken still reaches a controller that reads it only
// after the port was closed and reopened, or after the program has ended.
TEST_F(PortPtyTest, ClosingReopeningAndEndingKeepWhatTheSystemHasTaken) {
    port.open();
    // While the controller does not read, everything sent stays in the system's buffer, where a
    // flush on closing or opening would destroy it.
    controller.setReading(false);
    const std::string bytes(8205, 'C');
    EXPECT_TRUE(sendAll(bytes));
    port.close();
    port.open();
    port.close();
    {
        // Never closed by name: leaving the block destroys the port, which stands for the end of
        // the program.
        dm::QtSerialPort ending;
        ending.applyLineSettings(port.lineSettings());
        ending.open();
        ending.send("END");
        EXPECT_TRUE(processEventsUntil([&] { return ending.portQueue() == 0; }));
    }
    controller.setReading(true);
    // Both parts must be there in full and in the order sent.
    EXPECT_EQ(controller.waitFor(bytes.size() + 3), bytes + "END");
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
    EXPECT_TRUE(sendAll("z"));
    EXPECT_EQ(other.waitFor(1), "z");
    // The former device must get nothing after the change.
    EXPECT_EQ(controller.settle(50), "");
    // The second controller is local and goes away before the fixture's port, so the port is
    // closed while its terminal still exists.
    port.close();
}

// A pseudo-terminal has no parity and only 8 data bits. Refused on an open
// port, every setting goes back to what the line had, the line included.
TEST_F(PortPtyTest, RefusedSettingOnAnOpenPortPutsAllSettingsBack) {
    port.open();
    const dm::LineSettings before = port.lineSettings();
    const termios lineBefore = terminalSettings();
    // The controller keeps what it has received, so each pass expects one more k than the last.
    std::size_t sent = 0;
    struct Case {
        const char* name;
        std::function<void(dm::LineSettings&)> change;
        std::string step;
    };
    const std::vector<Case> cases{
        {"data bits", [](dm::LineSettings& s) { s.dataBits = dm::DataBits::Seven; }, "7 data bits"},
        {"parity", [](dm::LineSettings& s) { s.parity = dm::Parity::Even; }, "parity to Even"},
        {"another device that is not there",
         [](dm::LineSettings& s) { s.port = "/dev/dotmason-no-such-port"; },
         "/dev/dotmason-no-such-port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three changes the line can take go along with the refused one, which shows that these
        // are undone too.
        dm::LineSettings wanted = before;
        wanted.baudRate = 9600;
        wanted.stopBits = dm::StopBits::Two;
        wanted.flowControl = dm::FlowControl::None;
        c.change(wanted);
        try {
            port.applyLineSettings(wanted);
            // Records the failure without leaving the function, so the other cases still run.
            ADD_FAILURE() << "the setting was taken";
        } catch (const dm::Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.step), std::string::npos) << error.what();
        }
        EXPECT_EQ(port.lineSettings(), before);
        EXPECT_TRUE(port.connected());
        // Read from the terminal itself, because the port could report the old settings while the
        // line had kept the new ones.
        const termios line = terminalSettings();
        EXPECT_EQ(::cfgetospeed(&line), ::cfgetospeed(&lineBefore));
        EXPECT_EQ(line.c_cflag & CSTOPB, lineBefore.c_cflag & CSTOPB);
        EXPECT_EQ(line.c_iflag & (IXON | IXOFF), lineBefore.c_iflag & (IXON | IXOFF));
        EXPECT_TRUE(sendAll("k"));
        ++sent;
        EXPECT_EQ(controller.waitFor(sent), std::string(sent, 'k'));
    }
}

// Whether the port is sending or idle when the controller goes away.
TEST_F(PortPtyTest, VanishedControllerClosesThePortAndSaysSo) {
    for (const bool sending : {true, false}) {
        SCOPED_TRACE(sending ? "sending" : "idle");
        // Each pass needs a new controller since the previous one has vanished.
        Controller leaving;
        dm::LineSettings settings = port.lineSettings();
        settings.port = leaving.path();
        port.applyLineSettings(settings);
        events.losses.clear();
        port.open();
        EXPECT_TRUE(sendAll("ab"));
        leaving.vanish();
        if (sending)
            port.send("cd");
        EXPECT_TRUE(processEventsUntil([&] { return !events.losses.empty(); }));
        // Exactly one report is expected, with the same text in both passes, even when nothing was
        // being sent.
        EXPECT_EQ(events.losses, std::vector<std::string>{"Cannot write to port " + leaving.path() +
                                                          ": the device was disconnected"});
        // The loss must not be reported a second time as a failed write.
        EXPECT_TRUE(events.failures.empty());
        EXPECT_FALSE(port.connected());
        EXPECT_FALSE(lamps.connection);
        EXPECT_FALSE(lamps.send);
    }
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
    // Opening again with a valid setting works only if the failed attempt gave the device back.
    port.open();
    EXPECT_TRUE(port.connected()) << "the device was not released";
}

TEST_F(PortPtyTest, CustomFlowControlKeepsTheFlagsInUse) {
    dm::LineSettings settings = port.lineSettings();
    // Custom means no change here: the software flow control already in use stays.
    settings.flowControl = dm::FlowControl::Custom;
    port.applyLineSettings(settings);
    EXPECT_EQ(port.lineSettings().flowControl, dm::FlowControl::Software);
}

TEST_F(PortPtyTest, ReceivedCharactersLightTheReceiveLamp) {
    port.open();
    // Goes from the controller to the port, the opposite way to the other transfers.
    controller.send("ok");
    // Counted, not looked at: the lamp goes out again a moment later.
    EXPECT_TRUE(processEventsUntil([&] { return lamps.receiveLightings > 0; }));
}

} // namespace
