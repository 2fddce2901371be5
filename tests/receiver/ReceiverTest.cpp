/*
 * Feeds protocol text to a receiver and checks the LCD pixels, the EEPROM bytes and the exact
 * wording of what it reports. A frame is a start text, a command digit, hex fields run together, a
 * delimiter and hex data. Fields have a least width but may be longer, so one string of digits can
 * often be cut in several ways, and many tests pin which cut is chosen. A frame is carried out
 * when its last announced byte arrives; one that stays short is closed by the next start text,
 * pause() or endOfSession(). Session ties the receiver to the Lines that collect its report.
 */
#include "receiver/Receiver.h"

#include "base/Error.h"
#include "base/Hex.h"
#include "tests/support/ProgramMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace dm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Sorts the report by kind, each list in order of arrival, so a test can compare one kind exactly
// and ignore the others. Any kind other than Frame and Note lands in warnings.
struct Lines : ReceiverReport {
    std::vector<std::string> frames, notes, warnings;
    void line(Kind kind, const std::string& text) override {
        (kind == Kind::Frame ? frames : kind == Kind::Note ? notes : warnings).push_back(text);
    }
};

// One receiver with its report and a clock of its own. Text may be split over several send calls
// at any character, since the parser keeps its state between them.
struct Session {
    explicit Session(ParserSetup setup = {}, std::string eepromFile = {})
        : receiver(setup, eepromFile, lines) {}
    // Each piece arrives 0.1 s after the one before, well under the 2 s that count as a pause.
    // Tests that want a pause call the parser's pause() themselves.
    void send(const std::string& text) {
        receiver.parser().feed(text, time);
        time += 0.1;
    }
    // Declared before receiver, which is handed a reference to it: members are built in this order
    // and destroyed in reverse, so the report outlives its user.
    Lines lines;
    Receiver receiver;
    double time = 1;
};

// The LCD's pixels at the offset, in pixels, equal the picture's dark pixels,
// and every pixel outside it is off.
void expectShows(const Lcd& lcd, const Image& picture, int left, int top) {
    // Walks the whole LCD, not just the picture, so stray pixels fail too. A failed ASSERT leaves
    // only this function; the calling test goes on.
    for (int y = 0; y < lcd.height(); ++y)
        for (int x = 0; x < lcd.width(); ++x) {
            // Left of or above the picture the coordinates turn negative: with left 5, LCD column
            // 4 asks for picture column -1. The && below keeps pixel() from being called for such
            // places.
            const bool inside = picture.contains(x - left, y - top);
            const bool want = inside && isDark(picture.pixel(x - left, y - top));
            ASSERT_EQ(lcd.pixel(x, y), want) << "pixel " << x << "," << y;
        }
}

// One position in both forms. Vertical layout counts X in pixels and Y in pages of 8 rows, so "5",
// "2" is pixel 5, 16; horizontal layout counts X in bytes of 8 pixels and Y in rows, so "2", "9"
// is pixel 16, 9.
struct LayoutCase {
    Layout layout;
    const char* x; // in the layout's units
    const char* y;
    int left, top; // the same place in pixels
};

class BothLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BothLayouts, LcdWriteDrawsThePictureWhereXAndYSay) {
    const LayoutCase c = GetParam();
    const Image picture = test::patternPicture(24, 16);
    test::ProgramMessages messages(picture, c.layout);
    messages.inputs().lcdX = c.x;
    messages.inputs().lcdY = c.y;
    Session run;
    run.send(messages.lcdWrite());
    EXPECT_THAT(run.lines.warnings, IsEmpty());
    ASSERT_EQ(run.lines.frames.size(), 1u);
    // 24 x 16 pixels at 8 to a byte make 48 bytes in either layout.
    EXPECT_THAT(run.lines.frames[0], HasSubstr("48 bytes"));
    EXPECT_THAT(run.lines.frames[0],
                HasSubstr(c.layout == Layout::Vertical ? "vertical" : "horizontal"));
    expectShows(run.receiver.lcd(), picture, c.left, c.top);
}

TEST_P(BothLayouts, EepromWriteStoresTheBytesAndEepromToLcdShowsThem) {
    const LayoutCase c = GetParam();
    const Image picture = test::patternPicture(24, 16);
    test::ProgramMessages messages(picture, c.layout);
    messages.inputs().eepAddr = "1000";
    const bool vertical = c.layout == Layout::Vertical;
    // For the EEPROM to LCD command X and Y give the size of the copy, not its place: 24 columns
    // by 2 pages, or 3 bytes by 16 rows, both 48 bytes. That is why the picture is expected at 0,
    // 0 below.
    messages.inputs().lcdX = vertical ? "24" : "3";
    messages.inputs().lcdY = vertical ? "2" : "16";
    Session run;
    run.send(messages.eepromWrite());
    run.send(messages.eepromToLcd());
    EXPECT_THAT(run.lines.warnings, IsEmpty());
    ASSERT_EQ(run.lines.frames.size(), 2u);
    EXPECT_THAT(run.lines.frames[1], HasSubstr("EEPROM to LCD: buffer 64, address 1000"));

    std::string stored;
    for (std::uint8_t byte : run.receiver.eeprom().read(1000, 48))
        appendHexByte(stored, byte);
    std::string sent = messages.hexLine();
    // The program's hex line may hold delimiters between buffers of data; they are not stored, so
    // they are removed before comparing.
    std::erase(sent, ']');
    EXPECT_EQ(stored, sent);
    // The bytes just before 1000 and just after 1047 must still be erased, which catches a write
    // that is shifted or too long.
    EXPECT_EQ(run.receiver.eeprom().read(999, 1)[0], 0xFF);
    EXPECT_EQ(run.receiver.eeprom().read(1048, 1)[0], 0xFF);
    expectShows(run.receiver.lcd(), picture, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BothLayouts,
                         ::testing::Values(LayoutCase{Layout::Vertical, "5", "2", 5, 16},
                                           LayoutCase{Layout::Horizontal, "2", "9", 16, 9}));

TEST(Receiver, ClearedFirstClearsAndPlainWriteKeepsTheRest) {
    const Image picture = test::patternPicture(8, 8);
    test::ProgramMessages messages(picture, Layout::Vertical);
    Session run;
    // Cut as buffer 40, X 00, Y 00, width 10, height 01: 16 columns of one page, all dark. The
    // picture goes to X 20, so the two do not overlap and the first can only vanish by a clear.
    run.send("@04000001001]" + std::string(16 * 2, 'F'));
    messages.inputs().lcdX = "20";
    run.send(messages.lcdWrite());
    EXPECT_TRUE(run.receiver.lcd().pixel(0, 0)); // the first write stays
    messages.inputs().clearFirst = true;
    run.send(messages.lcdWrite());
    EXPECT_THAT(run.lines.warnings, IsEmpty());
    // Every pixel outside the picture must be off here, so this fails if the 16 dark columns
    // survived the second write.
    expectShows(run.receiver.lcd(), picture, 20, 0);
}

// Each fault of the line gets its own warning; the receiver then finds the
// next frame and carries it out.
struct FaultCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    ParserSetup setup;
    std::string sent; // followed by a pause of the line
    // The whole list in order of arrival; a missing, extra or reordered warning fails the case.
    std::vector<std::string> warnings;
};

ParserSetup withLcd(int width, int height) {
    ParserSetup setup;
    setup.lcd = {width, height};
    return setup;
}

// Two digits for each byte, so the default fills the data with 0xAA.
std::string hexBytes(std::size_t count, char digit = 'A') {
    return std::string(count * 2, digit);
}

class Faults : public ::testing::TestWithParam<FaultCase> {};

// Runs in two halves: the faulty text with its exact warnings, then a good frame on the same
// session, which shows that the fault left the parser able to find a start text again.
TEST_P(Faults, AreReportedAndTheNextFrameIsRead) {
    const FaultCase& c = GetParam();
    Session run(c.setup);
    run.send(c.sent);
    // Closes a frame that is still waiting for data or its delimiter; without this the cases that
    // end short would not have reported yet.
    run.receiver.parser().pause();
    EXPECT_EQ(run.lines.warnings, c.warnings);
    EXPECT_EQ(run.receiver.counts().warnings, c.warnings.size());

    // Only the warnings are emptied. Frames from the first half may remain, hence back() below.
    run.lines.warnings.clear();
    // Buffer 40, X 00, Y 00, width 01, height 01 and one byte FF: the top left column of 8 pixels,
    // whose lowest is 0, 7.
    run.send("@140000001" + std::string("01]") + "FF");
    EXPECT_THAT(run.lines.warnings, IsEmpty());
    EXPECT_THAT(run.lines.frames.back(), HasSubstr("width 1, height 1"));
    EXPECT_TRUE(run.receiver.lcd().pixel(0, 7));
}

// The fields have at least 2 digits, addresses and byte counts at least 4. "40000010010" has one
// digit more than the ten of an LCD write: 40 00 00 100 10 gives width 256, while 400 00 01 00 10
// gives buffer 1024 and width 0. In "400007FFFFFFF" the spare digits can go to the count, 40 0007
// FFFFFFF, or to the buffer, up to 40000 7FFF FFFF. Its overflow warning says 0 bytes dropped
// because the 16 bytes that came do fit at address 7.
INSTANTIATE_TEST_SUITE_P(
    Table, Faults,
    ::testing::Values(
        FaultCase{"WidthOfThreeDigits",
                  withLcd(256, 128),
                  "@040000010010]" + hexBytes(4096),
                  {"width field has 3 digits: firmware that reads 2 will misread this frame"}},
        FaultCase{"WidthOfThreeDigitsTooWideForTheLcd",
                  {},
                  "@040000010010]" + hexBytes(4096),
                  {"width field has 3 digits: firmware that reads 2 will misread this frame",
                   "the fields \"40000010010\" read as buffer 64, X 0, Y 0, width 256, height 16 "
                   "(matches the 4096 bytes received but does not fit the 128x64 LCD; drawn "
                   "clipped); other readings: buffer 1024, X 0, Y 1, width 0, height 16",
                   "drawing at X 0, Y 0 of 256 x 16 pixels and pages reaches past the 128x64 LCD; "
                   "the part outside is dropped"}},
        FaultCase{"ShortDataEndedByTheNextStart",
                  {},
                  "@04000008008]" + hexBytes(1016) + "@",
                  {"data shorter than announced: 1024 bytes announced, 1016 sent",
                   "frame cut short by a pause of more than 2 s before its delimiter"}},
        FaultCase{"ShortDataEndedByAPause",
                  {},
                  "@04000008008]" + hexBytes(100),
                  {"frame cut short by a pause of more than 2 s: 1024 bytes announced, 100 sent"}},
        FaultCase{"LongData",
                  {},
                  "@04000008007]" + hexBytes(1024),
                  {"data longer than announced: 896 bytes announced, 1024 sent: the picture's "
                   "height is not a multiple of 8: the field says 7 pages, the data holds 8"}},
        FaultCase{"LongDataEndingInHalfAByte",
                  {},
                  "@04000008007]" + hexBytes(896) + "ABC",
                  {"data longer than announced: 896 bytes announced, 898 sent (the last of them "
                   "an odd hex digit)"}},
        FaultCase{"NotAHexDigit",
                  {},
                  "@04000008008]ABCDG1234",
                  {"'G' (0x47) at data character 5 is not a hex digit",
                   "4 characters outside a frame ignored"}},
        FaultCase{"EepromOverflow",
                  {},
                  "@2407FF00020]" + hexBytes(32),
                  {"EEPROM write past the end: 32 bytes at address 32752 do not fit the "
                   "32768-byte EEPROM; 16 bytes dropped"}},
        FaultCase{
            "CutShortAndPastTheEeprom",
            {},
            "@2400007FFFFFFF]" + hexBytes(16),
            {"byte count field has 7 digits: firmware that reads 4 will misread this frame",
             "frame cut short by a pause of more than 2 s: 268435455 bytes announced, 16 sent",
             "the fields \"400007FFFFFFF\" read as buffer 64, address 7, byte count "
             "268435455 (could have been cut short to the 16 bytes received but does not fit "
             "the 32768-byte EEPROM; what fits is stored); other readings: buffer 1024, "
             "address 127, byte count 16777215; buffer 16384, address 2047, byte count "
             "1048575; buffer 262144, address 32767, byte count 65535",
             "EEPROM write past the end: 268435455 bytes at address 7 do not fit the "
             "32768-byte EEPROM; 0 bytes dropped"}},
        FaultCase{"DrawingPastTheLcd",
                  {},
                  "@0407E000401]" + hexBytes(4),
                  {"drawing at X 126, Y 0 of 4 x 1 pixels and pages reaches past the 128x64 "
                   "LCD; the part outside is dropped"}},
        FaultCase{"TwoReadingsFit",
                  withLcd(320, 64),
                  "@040100001001]" + hexBytes(16),
                  {"X field has 3 digits: firmware that reads 2 will misread this frame",
                   "the fields \"40100001001\" read as buffer 64, X 256, Y 0, width 16, height 1 "
                   "(of 2 readings that match the 16 bytes received and fit the 320x64 LCD, taken "
                   "for the first cut); other readings: buffer 1025, X 0, Y 0, width 16, height "
                   "1"}},
        FaultCase{"LowerCaseAndAnOddDigit",
                  {},
                  "@04000000102]ab1",
                  {"the data ends in an odd hex digit: its last \"1\" is left over",
                   "lower-case hex digits: the program sends upper case, and firmware may take "
                   "them for other characters",
                   "frame cut short by a pause of more than 2 s: 2 bytes announced, 1 sent"}},
        FaultCase{"TooFewDigits",
                  {},
                  "@0400000808]",
                  {"the fields \"400000808\" cannot be cut into the buffer, X, Y, width and "
                   "height of LCD write; nothing done"}},
        FaultCase{"NotACommand",
                  {},
                  "@7",
                  {"'7' (0x37) after the start text is not a command "
                   "(0 to 3)"}},
        FaultCase{"NoDelimiter",
                  {},
                  "@0400000080",
                  {"frame cut short by a pause of more than 2 s before its delimiter"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Receiver, EndOfTheSessionEndsAFrameStillArriving) {
    Session run;
    // Width 2 and height 2 announce 4 bytes, and one follows. The part that came is still drawn.
    run.send("@04000000202]12");
    run.receiver.parser().endOfSession();
    EXPECT_THAT(
        run.lines.warnings,
        ElementsAre("frame cut short by the end of the session: 4 bytes announced, 1 sent"));
    ASSERT_EQ(run.lines.frames.size(), 1u);
    // The lowest bit is the top pixel: 0x12 has bits 1 and 4 set, so rows 1 and 4 are dark.
    EXPECT_TRUE(run.receiver.lcd().pixel(0, 1)); // 0x12 in the first column
    EXPECT_TRUE(run.receiver.lcd().pixel(0, 4));
}

TEST(Receiver, WidthOfThreeDigitsIsReadByTheOneSplitThatFits) {
    const Image picture = test::patternPicture(256, 16);
    test::ProgramMessages messages(picture, Layout::Vertical);
    Session run(withLcd(256, 64));
    // The fields are 40 00 00 100 02, announcing 256 x 2 = 512 bytes. The cut 400 00 01 00 02 has
    // width 0 and so announces none.
    run.send(messages.lcdWrite());
    ASSERT_EQ(run.lines.frames.size(), 1u);
    EXPECT_THAT(run.lines.frames[0], HasSubstr("width 256, height 2"));
    // Reading two digits for each field gives 40 00 00 10 00, that is width 16 and height 0, and
    // leaves the last "2" over.
    EXPECT_THAT(run.lines.notes,
                ElementsAre("firmware that reads fixed widths takes buffer 64, X 0, Y 0, width 16, "
                            "height 0 and then \"2\" as data"));
    expectShows(run.receiver.lcd(), picture, 0, 0);
}

TEST(Receiver, ABufferOfThreeDigitsIsToldFromAnXThatDoesNotFit) {
    // "12C0000 8008" reads as buffer 12C, X 00 or as buffer 12, X C00: both
    // announce 1024 bytes, only the first fits the display.
    const Image picture = test::patternPicture(128, 64);
    test::ProgramMessages messages(picture, Layout::Vertical);
    // 300 is 12C in hex, one digit more than the buffer field's usual two.
    messages.inputs().mcuBuff = "300";
    Session run;
    run.send(messages.lcdWrite());
    // The warning stays although the receiver finds the right cut: it is about firmware that reads
    // fixed widths.
    EXPECT_THAT(run.lines.warnings,
                ElementsAre("buffer field has 3 digits: firmware that reads 2 will misread this "
                            "frame"));
    EXPECT_THAT(run.lines.frames[0], HasSubstr("buffer 300, X 0, Y 0, width 128, height 8"));
    expectShows(run.receiver.lcd(), picture, 0, 0);
}

TEST(Receiver, LayoutIsVerticalWithoutDelimitersUnlessFixed) {
    // 16 bytes with a buffer of 64: no delimiter falls inside the data.
    const Image picture = test::patternPicture(16, 8);
    // Horizontal data of 2 bytes by 8 rows and vertical data of 2 columns by 8 pages are both 16
    // bytes, so the length cannot tell the layouts apart.
    test::ProgramMessages messages(picture, Layout::Horizontal);
    ParserSetup fixed;
    fixed.layout = Layout::Horizontal;
    Session found;
    Session told(fixed);
    found.send(messages.lcdWrite());
    told.send(messages.lcdWrite());
    EXPECT_THAT(found.lines.frames[0], HasSubstr("; vertical;"));
    EXPECT_THAT(told.lines.frames[0], HasSubstr("; horizontal;"));
    // Only the session told the layout is compared with the picture; the other took the same bytes
    // as vertical columns.
    expectShows(told.receiver.lcd(), picture, 0, 0);
}

TEST(Receiver, LayoutIsHorizontalWhenDelimitersFallInsideTheData) {
    // 1024 bytes with a buffer of 64: the program puts a delimiter after each
    // buffer's worth of horizontal data.
    const Image picture = test::patternPicture(128, 64);
    test::ProgramMessages messages(picture, Layout::Horizontal);
    Session run;
    run.send(messages.lcdWrite());
    // No warnings means the delimiters between the 64-byte pieces were taken neither as data nor
    // as text outside a frame.
    EXPECT_THAT(run.lines.warnings, IsEmpty());
    ASSERT_EQ(run.lines.frames.size(), 1u);
    EXPECT_THAT(run.lines.frames[0], HasSubstr("; horizontal;"));
    expectShows(run.receiver.lcd(), picture, 0, 0);
}

TEST(Receiver, StartAndDelimiterOfSeveralCharacters) {
    ParserSetup setup;
    setup.start = "<<";
    setup.delim = "::";
    Session run(setup);
    // A single "<" does not start a frame, so the 17 characters up to the "<<" are ignored, the
    // "::" and the FF among them. The piece then ends halfway through the delimiter, which the
    // parser has to remember until the next call.
    run.send("<0400000010<1::FF<<04000000101:");
    // The first ":" completes the delimiter and 81 is the one byte announced. Of the two start
    // texts that follow, the first is reported when the second arrives; the second stays open,
    // with no warning yet.
    run.send(":81<<<<");
    EXPECT_THAT(run.lines.warnings, ElementsAre("17 characters outside a frame ignored",
                                                "start text without a command"));
    ASSERT_EQ(run.lines.frames.size(), 1u);
    EXPECT_THAT(run.lines.frames[0], HasSubstr("width 1, height 1; vertical; 1 byte"));
    // 0x81 has bits 0 and 7 set: the top and bottom pixels of the column, with row 1 between them
    // off.
    EXPECT_TRUE(run.receiver.lcd().pixel(0, 0));
    EXPECT_TRUE(run.receiver.lcd().pixel(0, 7));
    EXPECT_FALSE(run.receiver.lcd().pixel(0, 1));
}

TEST(Receiver, EepromFileIsCreatedErasedAndKeepsItsBytesAcrossRestarts) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart; a file left behind under the same
    // name is removed first, so that the receiver has to create it.
    const fs::path file = fs::temp_directory_path() / ("dm-eeprom-" + std::to_string(::getpid()));
    fs::remove(file);
    ParserSetup setup;
    setup.eepromSize = 64;
    {
        Session run(setup, file.string());
        // Buffer 40, address 0010, count 0002: 0x12 and 0x34 go to addresses 16 and 17. The block
        // ends the session before the file is looked at and opened again.
        run.send("@24000100002]1234");
    }
    EXPECT_EQ(fs::file_size(file), 64u);
    Session again(setup, file.string());
    // Address 15 was not written and reads as erased, so the new file was filled with 0xFF and not
    // with zeros.
    EXPECT_EQ(again.receiver.eeprom().read(15, 4)[0], 0xFF);
    EXPECT_EQ(again.receiver.eeprom().read(16, 4)[0], 0x12);
    EXPECT_EQ(again.receiver.eeprom().read(16, 4)[1], 0x34);

    // A file of any size but the EEPROM's must be refused, in both directions, and the check after
    // both attempts shows that neither cut nor lengthened it.
    setup.eepromSize = 32;
    try {
        Session tooSmall(setup, file.string());
        ADD_FAILURE() << "a file larger than the EEPROM was taken";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string() + " holds 64 bytes, more than the 32"));
    }
    setup.eepromSize = 128;
    try {
        Session tooLarge(setup, file.string());
        ADD_FAILURE() << "a file smaller than the EEPROM was taken";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string() + " holds 64 bytes, fewer than the 128"));
    }
    EXPECT_EQ(fs::file_size(file), 64u);
    fs::remove(file);
    // A named pipe in the file's place must be refused with an Error. Opening a pipe can wait
    // until another process opens its other end, so a receiver that simply opened it could hang
    // here.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_THROW(Session(setup, file.string()), Error);
    fs::remove(file);
}

TEST(Receiver, AFrameKeepsNoMoreDataThanTheDeviceTakesAndCountsTheRest) {
    // Takes the parser's frames directly, without a Receiver, to see how much data the parser
    // itself held on to. The sizes are copied out during the call.
    struct Kept : FrameSink {
        void frame(Frame& frame) override {
            kept = frame.data.size();
            received = frame.received;
        }
        void warning(const std::string&) override {}
        std::size_t kept = 0;
        std::int64_t received = 0;
    } sink;
    ParserSetup setup;
    FrameParser parser(setup, sink);
    // Address 0 and count FFFF announce 65535 bytes. What lies past the 32768 bytes of the EEPROM
    // is counted in received but not kept, so a frame cannot make the parser hold more than the
    // device.
    parser.feed("@2400000FFFF]" + hexBytes(65535), 1.0); // 64 KB for a 32 KB EEPROM
    EXPECT_EQ(sink.kept, 32768u);
    EXPECT_EQ(sink.received, 65535);
    // Width 8000 and height 01: one page, of which the 128 columns of the LCD are kept.
    parser.feed("@0" + std::string("400000800001]") + hexBytes(32768), 2.0); // 32768 pixels wide
    EXPECT_EQ(sink.kept, 128u);
    EXPECT_EQ(sink.received, 32768);
}

TEST(Receiver, EepromToLcdTakesTheCopyThatIsNoEmptyOneAndBreaksTiesByWhatCameBefore) {
    {
        // X 256 has three digits; the other cut would copy nothing wide.
        Session run(withLcd(256, 128));
        // 4096 bytes from address 0, exactly the 256 columns by 16 pages that the next frame
        // copies.
        run.send("@2400000" + std::string("1000]") + hexBytes(4096));
        // Cut as 40 0000 100 10. The other cut, 400 0001 00 10, has X 0 and would copy nothing.
        run.send("@34000001001" + std::string("0]"));
        ASSERT_EQ(run.lines.frames.size(), 2u);
        EXPECT_THAT(run.lines.frames[1], HasSubstr("buffer 64, address 0, X 256, Y 16"));
        EXPECT_THAT(run.lines.warnings,
                    ElementsAre("X field has 3 digits: firmware that reads 2 will misread this "
                                "frame"));
    }
    // 320 x 240: "4000001401E" is X 320, Y 30 or buffer 1024, address 1, X 64, Y 30.
    for (const auto& [buffer, why] : {std::pair{"40", "the buffer of the frames before"},
                                      std::pair{"20", "the extent of the last EEPROM write"}}) {
        // Names the clue under test in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(why);
        Session run(withLcd(320, 240));
        // Writes 2580 hex = 9600 bytes at address 0, which is 320 columns by 30 pages. With buffer
        // 40 the write shares its buffer of 64 with the right reading, and that decides. With
        // buffer 20, or 32, neither 64 nor 1024 matches, so the extent decides: 320 x 30 is the
        // 9600 bytes written, 64 x 30 is only 1920.
        run.send("@2" + std::string(buffer) + "00002580]" + hexBytes(9600));
        run.send("@34000001401E]");
        ASSERT_EQ(run.lines.frames.size(), 2u);
        EXPECT_THAT(run.lines.frames[1], HasSubstr("buffer 64, address 0, X 320, Y 30"));
        // The last warning explains the choice; warnings about the number of digits may come
        // before it.
        EXPECT_THAT(run.lines.warnings.back(),
                    HasSubstr(std::string("fit the 320x240 LCD, taken for ") + why +
                              "); other readings: buffer 1024, address 1, X 64, Y 30"));
    }
}

TEST(Receiver, AFrameCutShortByAPauseSaysSoAndDrawsItsLikeliestReading) {
    const Image picture = test::patternPicture(256, 128);
    test::ProgramMessages messages(picture, Layout::Vertical);
    const std::string frame = messages.lcdWrite();
    Session run(withLcd(256, 128));
    // Keeps the fields, the delimiter and 362 bytes of data: the first page of 256 columns in full
    // and 106 columns of the second.
    run.send(frame.substr(0, frame.find(']') + 1 + 2 * 362));
    run.receiver.parser().pause();
    ASSERT_EQ(run.lines.frames.size(), 1u);
    EXPECT_THAT(run.lines.frames[0], HasSubstr("width 256, height 16; vertical; 362 bytes"));
    // At least two, because a further warning may follow about the reading that was chosen; only
    // the first two are pinned.
    ASSERT_GE(run.lines.warnings.size(), 2u);
    EXPECT_EQ(run.lines.warnings[0],
              "width field has 3 digits: firmware that reads 2 will misread this frame");
    EXPECT_EQ(run.lines.warnings[1],
              "frame cut short by a pause of more than 2 s: 4096 bytes announced, 362 sent");
    for (int x = 0; x < 256; ++x) // the first page, as far as it came
        for (int y = 0; y < 8; ++y)
            ASSERT_EQ(run.receiver.lcd().pixel(x, y), isDark(picture.pixel(x, y))) << x << "," << y;
}

TEST(Receiver, FieldsTooShortForAnyFieldAreSaidSo) {
    Session run;
    // The first "]" ends the fields before any digit has come. The long run of further ones must
    // not add a note each: exactly one is expected.
    run.send("@0" + std::string(100000, ']'));
    run.receiver.parser().pause();
    EXPECT_THAT(run.lines.notes,
                ElementsAre("firmware that reads fixed widths finds 0 digits, too few for the "
                            "buffer field"));
}

TEST(Receiver, FrameTimeRunsFromTheStartTextToTheLastCharacter) {
    Session run;
    // Feeds the parser directly because send() would set its own times. The last digit completes
    // the byte at 11.25, so the frame took 1.25 s and is reported without a pause.
    run.receiver.parser().feed("@04000000101]", 10.0);
    run.receiver.parser().feed("F", 10.5);
    run.receiver.parser().feed("F", 11.25);
    // The 15 characters are 13 up to and including the delimiter, then the two digits of data.
    EXPECT_THAT(run.lines.frames[0], HasSubstr("1 byte in 1.250 s"));
    EXPECT_EQ(run.receiver.summary(),
              "1 frame (LCD write 1, EEPROM write 0, EEPROM to LCD 0), 15 characters, 0 warnings");
}

} // namespace
} // namespace dm
