#include "link/Transfer.h"

#include "base/Error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using dm::Transfers;

// A port that records what the transfers do with it.
class FakePort final : public dm::SerialPort {
public:
    bool open_ = false;
    std::string sent;
    std::vector<std::string> writes;
    std::vector<std::string> calls;
    // A write starting at this offset of the message times out.
    std::size_t timeOutAt = std::string::npos;
    bool failOpen = false;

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
    std::size_t write(std::string_view text) override {
        writes.emplace_back(text);
        const std::size_t room = timeOutAt == std::string::npos ? text.size()
                                 : timeOutAt > sent.size()      ? timeOutAt - sent.size()
                                                                : 0;
        const std::size_t n = std::min(room, text.size());
        sent.append(text.substr(0, n));
        return n;
    }
    dm::LineSettings lineSettings() const override { return {}; }
    void applyLineSettings(const dm::LineSettings&) override {}
    void storeSettings() override {}
    void loadSettings() override {}
    std::string port() const override { return "COM1"; }
};

class FakeView final : public dm::TransferView {
public:
    std::vector<std::string> messages;
    std::vector<int> pauses;
    std::string outBuff = "8096";
    std::string chrDelay = "1";
    bool busy = false;
    bool hourglass = false;
    std::size_t stopAfter = std::string::npos;
    std::function<void(std::size_t)> onProgress;

    void showMessage(const std::string& text) override {
        EXPECT_FALSE(busy) << "message box under the hourglass: " << text;
        messages.push_back(text);
    }
    void setOutBuff(std::size_t length) override { outBuff = std::to_string(length); }
    std::string chrDelayText() override { return chrDelay; }
    void sendingStarted(bool withHourglass) override {
        busy = true;
        hourglass = withHourglass;
    }
    void sendingEnded() override {
        busy = false;
        hourglass = false;
    }
    bool progress(std::size_t sent, std::size_t) override {
        if (onProgress)
            onProgress(sent);
        return sent < stopAfter;
    }
    void pause(int milliseconds) override { pauses.push_back(milliseconds); }
};

class TransferTest : public ::testing::Test {
public:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dm-transfer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        hexPath = (dir_ / "logo.eep").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void writeHexFile(const std::string& content) {
        std::ofstream(hexPath, std::ios::binary) << content;
    }

    FakePort port;
    FakeView view;
    Transfers transfers{port, view};
    std::string hexPath;
    int logEntries = 0;
    std::function<void()> logEntry = [this] { ++logEntries; };

private:
    std::filesystem::path dir_;
};

Transfers::FrameBuilder frame(const std::string& text) {
    return [text] { return text; };
}

Transfers::FrameBuilder badNumber() {
    return []() -> std::string { throw dm::Error("'abc' is not a valid integer value"); };
}

TEST_F(TransferTest, LcdWriteSendsFrameAndFirstLineOneCharacterAtATimeOnAReopenedPort) {
    port.open_ = true;
    writeHexFile("0A0B0C\r\nFFFF\r\n");
    transfers.writeLcd(frame("@04000008008]"), hexPath);

    EXPECT_EQ(port.sent, "@04000008008]0A0B0C");
    EXPECT_EQ(port.writes.size(), port.sent.size());
    EXPECT_EQ(view.outBuff, "19");
    EXPECT_EQ(port.calls, (std::vector<std::string>{"close", "queue 19", "open"}));
    // One pause after each character, the last included.
    EXPECT_EQ(view.pauses, std::vector<int>(19, 1));
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(view.busy);
}

TEST_F(TransferTest, ZeroDelayGivesNoPause) {
    port.open_ = true;
    writeHexFile("0A0B");
    view.chrDelay = "0";
    transfers.writeLcd(frame("@0]"), hexPath);
    EXPECT_EQ(port.sent, "@0]0A0B");
    EXPECT_TRUE(view.pauses.empty());
}

TEST_F(TransferTest, EepromWriteSendsWithoutPausesAndThenLogs) {
    port.open_ = true;
    writeHexFile("0102\n");
    transfers.writeEeprom(frame("@24000000400]"), hexPath, logEntry);
    EXPECT_EQ(port.sent, "@24000000400]0102");
    EXPECT_EQ(port.writes.size(), 17u);
    EXPECT_EQ(view.outBuff, "17");
    EXPECT_TRUE(view.pauses.empty());
    EXPECT_EQ(logEntries, 1);
}

TEST_F(TransferTest, EmptyHexStreamSendsTheFrameAloneAndStillLogs) {
    port.open_ = true;
    writeHexFile("");
    transfers.writeEeprom(frame("@24000000000]"), hexPath, logEntry);
    EXPECT_EQ(port.sent, "@24000000000]");
    EXPECT_EQ(logEntries, 1);
}

TEST_F(TransferTest, EepromToLcdSendsTheFrameInOneWriteWithoutHourglass) {
    port.open_ = true;
    bool hourglassSeen = true;
    view.onProgress = [&](std::size_t) { hourglassSeen = view.hourglass; };
    transfers.eepromToLcd([] { return true; }, frame("@34000008040]"));
    EXPECT_EQ(port.writes, (std::vector<std::string>{"@34000008040]"}));
    EXPECT_EQ(view.outBuff, "13");
    EXPECT_EQ(port.calls, (std::vector<std::string>{"close", "queue 13", "open"}));
    EXPECT_FALSE(hourglassSeen);
}

// Each check stops the transfer before anything reaches the port, and the
// earlier check wins when several fail.
TEST_F(TransferTest, ChecksComeInOrderAndStopBeforeSending) {
    struct Case {
        const char* name;
        bool portOpen;
        bool fileThere;
        std::string chrDelay;
        std::function<void(Transfers&, TransferTest&)> run;
        std::string expected; // the message box, or the error's message
        std::string outBuffAfter;
    };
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
        Transfers caseTransfers(casePort, caseView);
        if (c.fileThere)
            writeHexFile("0A0B");
        else
            std::filesystem::remove(hexPath);
        logEntries = 0;
        std::string shown;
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
        EXPECT_EQ(logEntries, 0);
    }
}

TEST_F(TransferTest, TimedOutWriteStopsWithTheCountAndWritesNoLog) {
    port.open_ = true;
    writeHexFile("00112233445566778899");
    port.timeOutAt = 7;
    try {
        transfers.writeEeprom(frame("@2]"), hexPath, logEntry);
        FAIL() << "a timed-out write went unnoticed";
    } catch (const dm::Error& error) {
        EXPECT_NE(std::string(error.what()).find("7 of 23 characters sent"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(port.sent, "@2]0011");
    EXPECT_EQ(port.writes.size(), 8u) << "the transfer went on after the time-out";
    EXPECT_EQ(logEntries, 0);
    EXPECT_FALSE(view.busy) << "the hourglass stayed on after the error";
    EXPECT_FALSE(transfers.running());
}

TEST_F(TransferTest, TimedOutWholeWriteIsAnError) {
    port.open_ = true;
    port.timeOutAt = 4;
    EXPECT_THROW(transfers.eepromToLcd([] { return true; }, frame("@34000008040]")), dm::Error);
    EXPECT_FALSE(view.busy);
}

TEST_F(TransferTest, StoppedByTheUserShowsHowFarItGotAndWritesNoLog) {
    port.open_ = true;
    writeHexFile("00112233445566778899");
    view.stopAfter = 5;
    transfers.writeEeprom(frame("@2]"), hexPath, logEntry);
    EXPECT_EQ(port.sent, "@2]00");
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "Transfer stopped: 5 of 23 characters sent");
    EXPECT_EQ(logEntries, 0);
    EXPECT_FALSE(view.busy);
}

TEST_F(TransferTest, FailedReopenLeavesThePortClosedAndSendsNothing) {
    port.open_ = true;
    port.failOpen = true;
    writeHexFile("0A");
    EXPECT_THROW(transfers.writeLcd(frame("@0]"), hexPath), dm::Error);
    EXPECT_FALSE(port.connected());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(view.outBuff, "5");
    EXPECT_FALSE(transfers.running());
}

TEST_F(TransferTest, SecondTransferWhileOneRunsIsRefused) {
    port.open_ = true;
    writeHexFile("0A0B");
    bool refused = false;
    view.onProgress = [&](std::size_t sent) {
        if (sent != 2)
            return;
        try {
            transfers.eepromToLcd([] { return true; }, frame("@3]"));
        } catch (const dm::Error&) {
            refused = true;
        }
    };
    transfers.writeEeprom(frame("@2]"), hexPath, logEntry);
    EXPECT_TRUE(refused);
    EXPECT_EQ(port.sent, "@2]0A0B");
    EXPECT_EQ(logEntries, 1);
}

TEST(ReadFirstLine, StopsAtTheFirstLineBreakOfAnyKind) {
    const auto path = std::filesystem::temp_directory_path() / "dm-first-line.eep";
    for (const auto& [content, line] : std::vector<std::pair<std::string, std::string>>{
             {"ABCD\r\nEF\r\n", "ABCD"}, {"AB\nCD", "AB"}, {"ABCD", "ABCD"}, {"\r\nAB", ""}}) {
        std::ofstream(path, std::ios::binary) << content;
        EXPECT_EQ(dm::readFirstLine(path.string()), line);
    }
    std::filesystem::remove(path);
    EXPECT_THROW(dm::readFirstLine(path.string()), dm::Error);
}

} // namespace
