/*
 * Checks dm::Transfers without hardware or real time: a FakePort moves characters and time by
 * hand, and a FakeView records what the user would see. A test starts a transfer, then
 * FakePort::run() plays events one by one, each calling back into Transfers through PortEvents,
 * which sends more, starts timers or ends the transfer. Transfers reads its time from the port's
 * now, which advances when a fake timer runs out, so time-outs of seconds are exact and take no
 * real waiting. The last test covers dm::readFirstLine on its own.
 */
#include "link/Transfer.h"

#include "base/Error.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using dm::Transfers;

// A port whose line the test runs by hand. Characters sent wait in the port's
// queue until the system takes them (up to takeLimit in all); taken ones wait
// in the line's queue until the line sends them, one every msPerChar
// milliseconds of the fake clock (at once when it is negative, never when 0).
class FakePort final : public dm::SerialPort {
public:
    bool open_ = false;
    bool failOpen = false;
    // The limit counts characters over the port's whole life, not per step; npos means no limit.
    std::size_t takeLimit = std::string::npos;
    int msPerChar = -1;
    // A character goes from portQ to lineQ to sent. With a negative msPerChar it skips lineQ and
    // goes straight to sent.
    std::string portQ, lineQ, sent;
    std::size_t taken = 0;
    std::vector<std::string> writes;
    // Records close, queue size and open in order, so tests can check that the port is closed
    // before its queue is resized and reopened after.
    std::vector<std::string> calls;
    std::vector<int> timers; // every start, in order
    // The one pending timer, empty when none runs; starting another replaces it.
    std::optional<int> timer;
    std::int64_t now = 0;
    dm::PortEvents* events = nullptr;
    int discards = 0;

    bool connected() const override { return open_; }
    void open() override {
        calls.push_back("open");
        if (failOpen)
            throw dm::Error("Cannot open port COM1: No such file or directory");
        open_ = true;
    }
    void close() override {
        calls.push_back("close");
        open_ = false;
    }
    void setInputSize(int) override {}
    void setOutputSize(int size) override { calls.push_back("queue " + std::to_string(size)); }
    void setReadTotalMultiplier(int) override {}
    void setWriteTotalMultiplier(int) override {}
    // One character gives 1100 ms and thirteen give 2300 ms. The transfer adds a second of its
    // own, so the timers seen in the tests are 2100 and 3300 ms.
    int writeTimeout(std::size_t characters) const override {
        return 100 * static_cast<int>(characters) + 1000;
    }
    void setEvents(dm::PortEvents* e) override { events = e; }
    void send(std::string_view text) override {
        if (!open_)
            throw dm::Error("Cannot write to port COM1: the port is not open");
        writes.emplace_back(text);
        portQ.append(text);
    }
    std::size_t portQueue() const override { return portQ.size(); }
    std::size_t lineQueue() const override { return lineQ.size(); }
    // Drops what is waiting in both queues but leaves sent alone: characters already on the line
    // can't be taken back.
    void discardOutput() override {
        ++discards;
        portQ.clear();
        lineQ.clear();
    }
    void startTimer(int milliseconds) override {
        timers.push_back(milliseconds);
        timer = milliseconds;
    }
    void stopTimer() override { timer.reset(); }
    dm::LineSettings lineSettings() const override { return {}; }
    void applyLineSettings(const dm::LineSettings&) override {}
    void storeSettings() override {}
    void loadSettings() override {}
    std::string port() const override { return "COM1"; }

    // One event of the event loop: the system takes queued characters, or
    // else the timer runs out. False when nothing is left to happen.
    bool step() {
        // With takeLimit 7 and 7 taken, room is 0 and the step falls through to the timer, which
        // is how a stuck system is played. The npos case is split off so that an unlimited port
        // simply offers its whole queue.
        const std::size_t room = takeLimit == std::string::npos ? portQ.size() : takeLimit - taken;
        if (const std::size_t n = std::min(room, portQ.size()); n > 0) {
            (msPerChar < 0 ? sent : lineQ) += portQ.substr(0, n);
            portQ.erase(0, n);
            taken += n;
            // Called after the queues are updated, because the handler may ask for their lengths
            // or send the next character from inside this call.
            events->written();
            return true;
        }
        if (!timer)
            return false;
        const int milliseconds = *timer;
        // Cleared before timerExpired() is called: the handler may start a new timer, and clearing
        // afterwards would lose it.
        timer.reset();
        now += milliseconds;
        // Time counts towards sending only while something is queued. An idle line saves up no
        // time, so the next character still takes its full msPerChar.
        lineTime_ = lineQ.empty() ? 0 : lineTime_ + milliseconds;
        if (msPerChar > 0) {
            // At 50 ms per character, 120 ms gathered and 7 queued, two characters move and 20 ms
            // stay for the third. With msPerChar 0 this block is skipped and the queue stands
            // still.
            const std::size_t moved = std::min(lineQ.size(), lineTime_ / msPerChar);
            lineTime_ -= moved * static_cast<std::size_t>(msPerChar);
            sent += lineQ.substr(0, moved);
            lineQ.erase(0, moved);
        }
        events->timerExpired();
        return true;
    }
    // Runs the loop until the transfer has ended or until is true.
    void run(const Transfers& transfers, const std::function<bool()>& until = {}) {
        // Stops also when no event is left, even if the transfer still claims to run; the caller's
        // check of running() then shows it. The count keeps a transfer that restarts its timer
        // forever from hanging the test.
        for (int i = 0; i < 1'000'000 && transfers.running() && !(until && until()); ++i)
            if (!step())
                break;
    }

private:
    // Milliseconds of the fake clock not yet used up by a character leaving lineQ.
    std::size_t lineTime_ = 0;
};

// Records what the user would see and keeps busy between sendingStarted() and sendingEnded(). A
// message or error box while busy fails the test, so Transfers must call sendingEnded() before it
// shows the outcome.
class FakeView final : public dm::TransferView {
public:
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    // A starting text that no test's own length produces, so an unchanged field shows that a
    // transfer was stopped before its length was displayed.
    std::string outBuff = "8096";
    // Kept as text because Transfers does the parsing: "x" and "-1" must be refused there.
    std::string chrDelay = "1";
    bool busy = false;
    bool hourglass = false;
    int portsLost = 0;
    std::vector<std::size_t> progressed;

    void showMessage(const std::string& text) override {
        EXPECT_FALSE(busy) << "message box under the hourglass: " << text;
        messages.push_back(text);
    }
    void showError(const std::string& text) override {
        EXPECT_FALSE(busy) << "error box under the hourglass: " << text;
        errors.push_back(text);
    }
    void setOutBuff(std::size_t length) override { outBuff = std::to_string(length); }
    std::string chrDelayText() override { return chrDelay; }
    void sendingStarted(bool withHourglass) override {
        EXPECT_FALSE(busy);
        busy = true;
        hourglass = withHourglass;
    }
    void sendingEnded() override {
        EXPECT_TRUE(busy);
        busy = false;
        hourglass = false;
    }
    void progress(std::size_t sent, std::size_t) override { progressed.push_back(sent); }
    void portLost() override { ++portsLost; }
};

// Holds one port, view and Transfers plus a scratch hex file. The members are public because Rig
// and the lambdas in the case tables reach them from outside the class.
class TransferTest : public ScratchDirTest {
public:
    void SetUp() override {
        ScratchDirTest::SetUp();
        hexPath = directory() + "logo.eep";
    }

    void writeHexFile(const std::string& content) { writeFile(hexPath, content); }
    // The hex file must have been written and the port opened before this; the call starts the
    // transfer and port.run() has to finish it.
    void writeEeprom() { transfers.writeEeprom(frame("@2]"), hexPath, logEntry); }

    static Transfers::FrameBuilder frame(const std::string& text) {
        // Captures the text by value, so the builder can be called after the argument is gone.
        return [text] { return text; };
    }

    FakePort port;
    FakeView view;
    Transfers transfers{port, view, [this] { return port.now; }};
    std::string hexPath;
    int logEntries = 0;
    std::function<void()> logEntry = [this] { ++logEntries; };
};

// A port, a window and the transfers between them, for one case of a table.
struct Rig {
    // Each case gets fresh queues, clock and counters this way. The lambdas capture this, so a Rig
    // must not be copied or moved once built.
    FakePort port;
    FakeView view;
    Transfers transfers{port, view, [this] { return port.now; }};
    int entries = 0;

    Rig() { port.open_ = true; }
    // Sends "@2]" and the hex stream; the entry counts in entries.
    void writeEeprom(const std::string& hexPath) {
        transfers.writeEeprom(TransferTest::frame("@2]"), hexPath, [this] { ++entries; });
    }
};

Transfers::FrameBuilder badNumber() {
    // The return type is spelled out because a body that only throws would be deduced as void and
    // wouldn't fit a builder of strings.
    return []() -> std::string { throw dm::Error("'abc' is not a valid integer value"); };
}

TEST_F(TransferTest, LcdWriteSendsOneCharacterAtATimeAndPausesAfterEach) {
    // The waits for a character are 2100 ms; each pause follows its character.
    const auto timers = [](int pause) {
        // For pause 3 the list is 2100, 3, 2100, 3 and so on, fourteen starts in all. For pause 0
        // no pause timer may be started, which leaves seven waits of 2100.
        std::vector<int> started;
        for (int i = 0; i < 7; ++i) {
            started.push_back(2100);
            if (pause > 0)
                started.push_back(pause);
        }
        return started;
    };
    for (const int pause : {3, 1, 0}) {
        SCOPED_TRACE("delay " + std::to_string(pause));
        Rig r;
        r.view.chrDelay = std::to_string(pause);
        // The second line is there to be ignored: only "0A0B" may follow the frame.
        writeHexFile("0A0B\r\nFFFF\r\n");
        r.transfers.writeLcd(frame("@0]"), hexPath);
        // Checked before any event is played, so the hourglass must already be on when writeLcd()
        // returns.
        EXPECT_TRUE(r.view.busy);
        EXPECT_TRUE(r.view.hourglass);
        r.port.run(r.transfers);

        EXPECT_EQ(r.port.sent, "@0]0A0B");
        EXPECT_EQ(r.port.writes.size(), 7u) << "not one write per character";
        // Three frame characters and four digits make 7, the same length the port's queue is set
        // to.
        EXPECT_EQ(r.view.outBuff, "7");
        EXPECT_EQ(r.port.calls, (std::vector<std::string>{"close", "queue 7", "open"}));
        EXPECT_EQ(r.port.timers, timers(pause));
        // A step lets the system take characters before it looks at the timer, so the 2100 ms
        // waits never run out. A pause of 3 gives 21 ms, and a pause of 0 leaves the clock at 0.
        EXPECT_EQ(r.port.now, 7 * pause) << "the fake clock runs only through the pauses";
        EXPECT_EQ(r.view.progressed, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_TRUE(r.view.messages.empty());
        EXPECT_TRUE(r.view.errors.empty());
        EXPECT_FALSE(r.view.busy);
        EXPECT_FALSE(r.transfers.running());
    }
}

TEST_F(TransferTest, EepromWriteIsLoggedOnlyOnceTheLineHasSentTheLastCharacter) {
    port.open_ = true;
    port.msPerChar = 50; // a slow line: the characters pile up in its queue
    writeHexFile("0102\n");
    writeEeprom();
    // Stops where the system has taken all seven characters but the clock hasn't yet let the line
    // send one.
    port.run(transfers, [&] { return port.writes.size() == 7 && port.portQ.empty(); });
    EXPECT_EQ(port.writes.size(), 7u);
    EXPECT_EQ(port.sent, "");
    EXPECT_EQ(port.lineQ, "@2]0102");
    EXPECT_EQ(std::count(port.timers.begin(), port.timers.end(), 2100), 7)
        << "an EEPROM write paused";

    // One character is left in the line's queue here, the point at which a log entry would come
    // too early.
    port.run(transfers, [&] { return port.sent.size() == 6; });
    EXPECT_TRUE(transfers.running());
    EXPECT_EQ(logEntries, 0) << "logged while a character was still queued";
    EXPECT_TRUE(view.busy);

    port.run(transfers);
    EXPECT_EQ(port.sent, "@2]0102");
    EXPECT_EQ(logEntries, 1);
    EXPECT_EQ(view.outBuff, "7");
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(port.discards, 0);
}

TEST_F(TransferTest, EmptyHexStreamSendsTheFrameAloneAndStillLogs) {
    port.open_ = true;
    writeHexFile("");
    // An empty file gives an empty hex line, not an error, so the 13 frame characters are the
    // whole transfer.
    transfers.writeEeprom(frame("@24000000000]"), hexPath, logEntry);
    port.run(transfers);
    EXPECT_EQ(port.sent, "@24000000000]");
    EXPECT_EQ(logEntries, 1);
}

TEST_F(TransferTest, EepromToLcdSendsTheFrameInOneWriteWithoutHourglass) {
    port.open_ = true;
    transfers.eepromToLcd([] { return true; }, frame("@34000008040]"));
    EXPECT_TRUE(view.busy);
    EXPECT_FALSE(view.hourglass);
    // One wait covers the whole frame: 1300 ms for 13 characters, the fixed 1000, and the extra
    // second, 3300 ms together. Comparing the full list also shows that just one timer was
    // started.
    EXPECT_EQ(port.timers, std::vector<int>{100 * 13 + 1000 + 1000});
    port.run(transfers);
    EXPECT_EQ(port.writes, (std::vector<std::string>{"@34000008040]"}));
    EXPECT_EQ(port.sent, "@34000008040]");
    EXPECT_EQ(view.outBuff, "13");
    EXPECT_EQ(port.calls, (std::vector<std::string>{"close", "queue 13", "open"}));
    EXPECT_FALSE(view.busy);
}

// Each check stops the transfer before anything reaches the port, and the
// earlier check wins when several fail.
TEST_F(TransferTest, ChecksComeInOrderAndStopBeforeSending) {
    // One row per failing check. Rows with a closed port and no file fail several checks at once,
    // so the expected text tells which one came first.
    struct Case {
        const char* name;
        bool portOpen;
        bool fileThere;
        std::string chrDelay;
        std::function<void(Transfers&, TransferTest&)> run;
        std::string expected; // the message box, or the error's message
        std::string outBuffAfter;
    };
    // These makers wrap the three kinds of transfer into one call signature, so a row can name its
    // transfer and the builder or size answer it starts with.
    const auto lcd = [](Transfers::FrameBuilder build) {
        return [build](Transfers& t, TransferTest& f) { t.writeLcd(build, f.hexPath); };
    };
    const auto eeprom = [](Transfers::FrameBuilder build) {
        return
            [build](Transfers& t, TransferTest& f) { t.writeEeprom(build, f.hexPath, f.logEntry); };
    };
    const auto toLcd = [](bool sizeSet) {
        return [sizeSet](Transfers& t, TransferTest&) {
            t.eepromToLcd([sizeSet] { return sizeSet; }, frame("@34000000000]"));
        };
    };
    // The last column tells how far a transfer got: "8096" means that it ended before the length
    // was shown, "7" that frame and file were already read (3 + 4 characters) and the delay was
    // refused after that.
    const std::vector<Case> cases{
        {"bad number before port check", false, false, "1", lcd(badNumber()),
         "'abc' is not a valid integer value", "8096"},
        {"bad number before port check (eeprom)", false, false, "1", eeprom(badNumber()),
         "'abc' is not a valid integer value", "8096"},
        {"port before file", false, false, "1", lcd(frame("@0]")), "Com Port not open!", "8096"},
        {"file missing", true, false, "1", eeprom(frame("@2]")), "File Does not exist!", "8096"},
        {"bad delay after the length is shown", true, true, "x", lcd(frame("@0]")),
         "'x' is not a valid integer value", "7"},
        {"negative delay refused", true, true, "-1", lcd(frame("@0]")),
         "The character delay must be 0 or more, not -1", "7"},
        {"zero size before port check", false, false, "1", toLcd(false),
         "Lcd X and Y values must be set first!", "8096"},
        {"port check for eeprom to lcd", false, false, "1", toLcd(true), "Com Port not open!",
         "8096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePort casePort;
        FakeView caseView;
        casePort.open_ = c.portOpen;
        caseView.chrDelay = c.chrDelay;
        // No clock is passed, since none of these transfers gets as far as waiting.
        Transfers caseTransfers(casePort, caseView);
        // The file is removed when a row wants it missing, because an earlier row may have left
        // one behind.
        if (c.fileThere)
            writeHexFile("0A0B");
        else
            std::filesystem::remove(hexPath);
        logEntries = 0;
        std::string shown;
        // Some checks answer with a message box and others throw dm::Error. Both end up in shown,
        // so one comparison serves every row.
        try {
            c.run(caseTransfers, *this);
            shown = caseView.messages.empty() ? "" : caseView.messages.back();
        } catch (const dm::Error& error) {
            shown = error.what();
        }
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(caseView.outBuff, c.outBuffAfter);
        EXPECT_TRUE(casePort.calls.empty()) << "the port was touched";
        EXPECT_TRUE(casePort.writes.empty());
        EXPECT_FALSE(caseTransfers.running());
        EXPECT_EQ(logEntries, 0);
    }
}

// What a time-out adds under software flow control: the device's XOFF is the
// system's to take, so the program says what it can know.
std::string xoffWords(const char* seconds) {
    // The caller passes the wait as the user reads it, in seconds with one decimal: "2.1" for 2100
    // ms.
    return std::string("; no character could leave for ") + seconds +
           " s while software flow control was on (the device sent XOFF, or the line is stuck)";
}

// Nothing leaving for a second longer than the write time-out ends the
// transfer, whether a character waits to be taken or the line's queue stands
// still. A line that keeps moving, however slowly, does not.
TEST_F(TransferTest, TimeOutsEndTheTransferWithWhatWasSentAndNoLog) {
    struct Case {
        const char* name;
        std::size_t takeLimit;
        int msPerChar;
        std::string error; // empty for a write that ends well
        std::int64_t lasts;
    };
    // The frame and the hex line make 3 + 20 = 23 characters. In the first row 7 are taken and the
    // eighth waits 2100 ms. In the second all are taken but none leaves, so the count is 0. The
    // third needs 23 x 200 = 4600 ms, more than twice the time-out, and must still end well
    // because each character that leaves starts the wait afresh.
    const std::vector<Case> cases{
        {"character not taken", 7, -1,
         "Sending on port COM1 timed out: 7 of 23 characters sent" + xoffWords("2.1"), 2100},
        {"line stands still", std::string::npos, 0,
         "Sending on port COM1 timed out: 0 of 23 characters sent" + xoffWords("2.1"), 2100},
        {"slow line", std::string::npos, 200, "", 23 * 200},
    };
    writeHexFile("00112233445566778899");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.port.takeLimit = c.takeLimit;
        r.port.msPerChar = c.msPerChar;
        r.writeEeprom(hexPath);
        r.port.run(r.transfers);

        EXPECT_FALSE(r.transfers.running());
        EXPECT_FALSE(r.view.busy) << "the hourglass stayed on";
        // The upper bound leaves 100 ms for a transfer that looks at the queue from time to time
        // and so notices the end a little late.
        EXPECT_GE(r.port.now, c.lasts) << "gave up too soon";
        EXPECT_LT(r.port.now, c.lasts + 100) << "went on too long";
        if (c.error.empty()) {
            EXPECT_TRUE(r.view.errors.empty());
            EXPECT_EQ(r.entries, 1);
            EXPECT_EQ(r.port.sent.size(), 23u);
            continue;
        }
        EXPECT_EQ(r.view.errors, std::vector<std::string>{c.error});
        EXPECT_EQ(r.entries, 0);
        // What is still queued must go when a transfer gives up, or the device would receive it
        // after the user was told the sending had failed.
        EXPECT_EQ(r.port.discards, 1) << "what was queued was not dropped";
        EXPECT_TRUE(r.port.portQ.empty() && r.port.lineQ.empty());
        // With a limit of 7 there are 8 writes, because the eighth character was handed to the
        // port and never taken. Without a limit all 23 were handed over before the line was found
        // stuck.
        EXPECT_EQ(r.port.writes.size(), c.takeLimit == std::string::npos ? 23 : c.takeLimit + 1)
            << "the transfer went on after the time-out";
    }
}

TEST_F(TransferTest, TimedOutWholeWriteIsAnError) {
    port.open_ = true;
    // Four of the thirteen characters are taken in the first step, at clock 0. The second wait is
    // therefore the only one that adds to the clock: 900 + 1000 + 1000 = 2900 ms, shown as 2.9 s.
    port.takeLimit = 4;
    transfers.eepromToLcd([] { return true; }, frame("@34000008040]"));
    port.run(transfers);
    EXPECT_EQ(view.errors,
              std::vector<std::string>{"Sending on port COM1 timed out: 4 of 13 characters sent" +
                                       xoffWords("2.9")});
    // The four that went started the wait again for the other nine.
    EXPECT_EQ(port.now, 100 * 9 + 1000 + 1000);
    EXPECT_FALSE(view.busy);
}

// Escape stops at once, whether characters are still being handed over or
// the line is draining its queue: the queues are dropped and nothing logged.
TEST_F(TransferTest, StoppedByTheUserShowsHowFarItGotAndWritesNoLog) {
    struct Case {
        const char* name;
        int msPerChar;
        std::size_t stopAt; // characters on the line
        bool allHanded;     // stop once every character is in a queue
        std::string message;
    };
    // At a negative msPerChar the fifth character is on the line while later ones haven't been
    // handed over yet. At 100 ms per character all 23 are in the queues when the third leaves, so
    // the count in the message must come from the line and not from the writes.
    const std::vector<Case> cases{
        {"while sending", -1, 5, false, "Transfer stopped: 5 of 23 characters sent"},
        {"while draining", 100, 3, true, "Transfer stopped: 3 of 23 characters sent"},
    };
    writeHexFile("00112233445566778899");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.port.msPerChar = c.msPerChar;
        r.writeEeprom(hexPath);
        r.port.run(r.transfers, [&] {
            return r.port.sent.size() == c.stopAt && (!c.allHanded || r.port.writes.size() == 23);
        });
        // An assertion that ends the test, because stopping a transfer that is already over would
        // prove nothing.
        ASSERT_TRUE(r.transfers.running());
        r.transfers.stop();
        EXPECT_FALSE(r.transfers.running());
        EXPECT_EQ(r.view.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(r.port.discards, 1);
        EXPECT_FALSE(r.port.timer) << "a timer outlived the transfer";
        r.port.run(r.transfers);
        EXPECT_EQ(r.port.sent.size(), c.stopAt);
        EXPECT_EQ(r.entries, 0);
        EXPECT_FALSE(r.view.busy);
    }
}

TEST_F(TransferTest, AbandonedOrLostTransferEndsAtOnceWithoutEntry) {
    // The end function plays what cuts the transfer off; the other fields are the error boxes and
    // portLost() calls it must cause.
    struct Case {
        const char* name;
        std::function<void(Transfers&, FakePort&)> end;
        std::vector<std::string> errors;
        int portsLost;
    };
    const std::vector<Case> cases{
        {"window closes", [](Transfers& t, FakePort&) { t.abandon(); }, {}, 0},
        {"device gone",
         [](Transfers&, FakePort& p) {
             // The port is already closed when the event arrives, so a handler that asks
             // connected() gets the answer it would get after a real loss.
             p.open_ = false;
             p.events->lost("Cannot write to port COM1: the device was disconnected");
         },
         {"Cannot write to port COM1: the device was disconnected"},
         1},
        {"write fails",
         [](Transfers&, FakePort& p) {
             // A failed write leaves the port open, so it brings the error box but no portLost().
             p.events->writeFailed("Cannot write to port COM1: Input/output error");
         },
         {"Cannot write to port COM1: Input/output error"},
         0},
    };
    writeHexFile("00112233445566778899");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.writeEeprom(hexPath);
        // Four of the 23 characters are out, so each ending strikes in the middle of sending.
        r.port.run(r.transfers, [&] { return r.port.sent.size() == 4; });
        c.end(r.transfers, r.port);
        EXPECT_FALSE(r.transfers.running());
        EXPECT_FALSE(r.view.busy);
        EXPECT_FALSE(r.port.timer);
        EXPECT_TRUE(r.view.messages.empty());
        EXPECT_EQ(r.view.errors, c.errors);
        EXPECT_EQ(r.view.portsLost, c.portsLost);
        r.port.run(r.transfers);
        EXPECT_EQ(r.port.sent.size(), 4u);
        EXPECT_EQ(r.entries, 0);
    }
    // A device that goes away while the port is idle still shows as closed.
    port.events->lost("Cannot write to port COM1: the device was disconnected");
    // The fixture's own port has run no transfer in this test, so its event receiver was set when
    // Transfers was built. With no transfer to fail, portLost() is called and no error box
    // appears.
    EXPECT_EQ(view.portsLost, 1);
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(TransferTest, FailedLogEntryIsShownAsAnError) {
    port.open_ = true;
    writeHexFile("0A");
    // This function runs from inside a port event, after the last character. Its exception has to
    // be caught there and turned into an error box, or it would escape through port.run() and fail
    // the test.
    transfers.writeEeprom(frame("@2]"), hexPath,
                          [] { throw dm::Error("Cannot write file eeprom.log: Disk full"); });
    port.run(transfers);
    EXPECT_EQ(port.sent, "@2]0A");
    EXPECT_EQ(view.errors, std::vector<std::string>{"Cannot write file eeprom.log: Disk full"});
    EXPECT_FALSE(transfers.running());
}

TEST_F(TransferTest, FailedReopenLeavesThePortClosedAndSendsNothing) {
    port.open_ = true;
    // Setting the queue size closes the port first, so a failing open() leaves it closed. The
    // error comes straight out of writeLcd(), and the length 5 (3 + 2) is already on display by
    // then.
    port.failOpen = true;
    writeHexFile("0A");
    EXPECT_THROW(transfers.writeLcd(frame("@0]"), hexPath), dm::Error);
    EXPECT_FALSE(port.connected());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(view.outBuff, "5");
    EXPECT_FALSE(transfers.running());
    EXPECT_FALSE(view.busy);
}

TEST_F(TransferTest, SecondTransferWhileOneRunsIsRefused) {
    port.open_ = true;
    writeHexFile("0A0B");
    writeEeprom();
    port.run(transfers, [&] { return port.sent.size() == 2; });
    // Both refusals must come before the port is touched: the single close, queue and open in
    // calls below belongs to the first transfer, and closing the port again would cut that one
    // off.
    EXPECT_THROW(transfers.eepromToLcd([] { return true; }, frame("@3]")), dm::Error);
    EXPECT_THROW(transfers.writeLcd(frame("@0]"), hexPath), dm::Error);
    port.run(transfers);
    EXPECT_EQ(port.sent, "@2]0A0B");
    EXPECT_EQ(port.calls, (std::vector<std::string>{"close", "queue 7", "open"}));
    EXPECT_EQ(logEntries, 1);
}

TEST(ReadFirstLine, StopsAtTheFirstLineBreakOfAnyKind) {
    // The process number keeps test runs that go on side by side from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("dm-first-line-" + std::to_string(::getpid()) + ".eep");
    for (const auto& [content, line] : std::vector<std::pair<std::string, std::string>>{
             {"ABCD\r\nEF\r\n", "ABCD"}, {"AB\nCD", "AB"}, {"ABCD", "ABCD"}, {"\r\nAB", ""}}) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before it is read. Binary mode keeps "\r\n" as two characters on every platform.
        std::ofstream(path, std::ios::binary) << content;
        EXPECT_EQ(dm::readFirstLine(path.string()), line);
    }
    std::filesystem::remove(path);
    // With the file gone the same call must throw, which sets a missing file apart from an empty
    // first line.
    EXPECT_THROW(dm::readFirstLine(path.string()), dm::Error);
}

} // namespace
