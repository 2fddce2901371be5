/*
 * Checks the text frames built for writing to the LCD, writing to the EEPROM and showing EEPROM
 * content on the LCD. Table rows pair an edit of the default inputs with either the exact frame or
 * the exact error message, and one helper calls the builder that fits the row. In the frames
 * numbers appear as upper-case hexadecimal, padded to a least width but never cut. Further tests
 * cover the figures returned with an EEPROM frame for the log, and which fields of the conversion
 * state each size is taken from.
 */
#include "link/Frames.h"

#include "base/Error.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

dm::ConversionState conversion(std::int32_t width, std::int32_t height, bool horizontal) {
    dm::ConversionState state;
    state.convWidth = width;
    state.convHeight = height;
    // The EEPROM byte count is taken from this product, while the LCD frame uses width and height.
    state.pixelCount = width * height;
    // Decides which size is divided by 8: the width when true, the height when false.
    state.horizontalLayout = horizontal;
    return state;
}

enum class Kind { LcdWrite, EepromWrite, EepromToLcd };

struct FrameCase {
    // Also becomes the test's name suffix, so it must be unique in its suite and hold only
    // characters that gtest accepts in names.
    const char* name;
    Kind kind;
    // May be null, in which case the default inputs are used as they are.
    std::function<void(dm::FrameInputs&)> edit;
    dm::ConversionState state;
    std::string frame;
};

// gtest finds this by the argument's namespace and shows the row's name in failures in place of
// raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

std::string build(const FrameCase& c) {
    dm::FrameInputs inputs;
    // Calling an empty std::function would throw std::bad_function_call.
    if (c.edit)
        c.edit(inputs);
    switch (c.kind) {
    case Kind::LcdWrite:
        return dm::buildLcdWriteFrame(inputs, c.state);
    case Kind::EepromWrite:
        // This builder also returns figures for the log. Only the frame text is compared here.
        return dm::buildEepromWriteFrame(inputs, c.state).frame;
    case Kind::EepromToLcd:
        // Takes no conversion state, so rows of this kind leave theirs empty.
        return dm::buildEepromToLcdFrame(inputs);
    }
    // Not reached for the three kinds above; it gives the function a result on every path.
    return {};
}

class FrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, BuildsFrame) {
    EXPECT_EQ(build(GetParam()), GetParam().frame);
}

// Most rows share this picture. As an LCD frame it reads @, 0, 40, 00, 00, 80, 08, ]: the command,
// a buffer of 64, X, Y, a width of 128 and 64 / 8 = 8 bands.
const dm::ConversionState kVertical128x64 = conversion(128, 64, false);

// Sizes that do not divide by 8 are rounded down: a height of 60 gives 07 and a horizontal width
// of 100 gives 0C. Larger values widen their field, as 256 does with 100 and a buffer of 300 with
// 12C. An EEPROM frame holds buffer, address and byte count, so 1024 x 512 pixels end it with
// 10000.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTest,
    testing::Values(
        FrameCase{"LcdVertical", Kind::LcdWrite, nullptr, kVertical128x64, "@04000008008]"},
        FrameCase{"LcdHorizontalCleared", Kind::LcdWrite, [](auto& in) { in.clearFirst = true; },
                  conversion(128, 64, true), "@14000001040]"},
        FrameCase{"EepromWrite", Kind::EepromWrite, nullptr, kVertical128x64, "@24000000400]"},
        FrameCase{"EepromToLcd",
                  Kind::EepromToLcd,
                  [](auto& in) {
                      // The texts are decimal: 128 becomes 80 and 64 becomes 40.
                      in.lcdX = "128";
                      in.lcdY = "64";
                  },
                  {},
                  "@34000008040]"},
        FrameCase{"EepromToLcdXBeforeY",
                  Kind::EepromToLcd,
                  [](auto& in) {
                      // Two different values show the order in the frame: 0A02, where a swap would
                      // give 020A.
                      in.lcdX = "10";
                      in.lcdY = "2";
                  },
                  {},
                  "@34000000A02]"},
        FrameCase{"WidthGrowsPastTwoDigits", Kind::LcdWrite, nullptr, conversion(256, 128, false),
                  "@040000010010]"},
        FrameCase{"PartialBandTruncated", Kind::LcdWrite, nullptr, conversion(128, 60, false),
                  "@04000008007]"},
        FrameCase{"PartialRowByteTruncated", Kind::LcdWrite, nullptr, conversion(100, 64, true),
                  "@04000000C40]"},
        FrameCase{"BufferNeedsThreeDigits", Kind::LcdWrite, [](auto& in) { in.mcuBuff = "300"; },
                  kVertical128x64, "@012C00008008]"},
        FrameCase{"NegativeIsTwosComplement", Kind::LcdWrite, [](auto& in) { in.lcdX = "-1"; },
                  kVertical128x64, "@040FFFFFFFF008008]"},
        FrameCase{"DecimalAddress", Kind::EepromWrite, [](auto& in) { in.eepAddr = "1000"; },
                  kVertical128x64, "@24003E80400]"},
        FrameCase{"DollarHexAddress", Kind::EepromWrite, [](auto& in) { in.eepAddr = "$1000"; },
                  kVertical128x64, "@24010000400]"},
        FrameCase{"ZeroXHexAddress",
                  Kind::EepromToLcd,
                  [](auto& in) {
                      // The prefix makes this hexadecimal, so the frame holds 1000 and not 03E8.
                      in.eepAddr = "0x1000";
                      in.lcdX = "1";
                      in.lcdY = "1";
                  },
                  {},
                  "@34010000101]"},
        FrameCase{"ByteCountPastFourDigits", Kind::EepromWrite, nullptr,
                  conversion(1024, 512, false), "@240000010000]"},
        FrameCase{"TextFieldsTrimmed", Kind::LcdWrite,
                  [](auto& in) {
                      // Blanks, tabs and line ends around the text are dropped, which leaves the
                      // same frame as the default start and end texts.
                      in.startChr = " @ ";
                      in.txDelim = "\t]\r\n";
                  },
                  kVertical128x64, "@04000008008]"},
        FrameCase{"TextFieldsSentWhole", Kind::EepromWrite,
                  [](auto& in) {
                      // The hex escape stops at g, which is no hex digit. The byte A7 is sent as
                      // it is, and the start text may be longer than one character.
                      in.startChr = "\xA7go";
                      // Trimming works on the ends only, so the blank between the semicolons is
                      // sent.
                      in.txDelim = "; ;";
                  },
                  kVertical128x64, "\xA7go24000000400; ;"},
        FrameCase{"EmptyTextFieldsAbsent",
                  Kind::EepromToLcd,
                  [](auto& in) {
                      // Empty and all-blank texts add nothing, so this frame starts with its
                      // command digit and ends with Y.
                      in.startChr = "";
                      in.txDelim = "  ";
                      in.lcdX = "1";
                      in.lcdY = "1";
                  },
                  {},
                  "34000000101"}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Of several bad edits the one read first is reported.
struct PrecedenceCase {
    const char* name;
    Kind kind;
    std::function<void(dm::FrameInputs&)> edit;
    // The whole text of the error, which quotes the rejected input.
    std::string message;
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) {
    *os << c.name;
}

class FramePrecedenceTest : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(FramePrecedenceTest, ReportsFirstBadEdit) {
    const auto& c = GetParam();
    try {
        // The expected frame stays empty because the build is meant to throw before there is
        // anything to compare.
        build(FrameCase{c.name, c.kind, c.edit, kVertical128x64, ""});
        FAIL() << "no error";
    } catch (const dm::Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// Each field gets its own letter, so the message tells which one was read first.
auto allBad(dm::FrameInputs& in) {
    in.mcuBuff = "b";
    in.lcdX = "x";
    in.lcdY = "y";
    in.eepAddr = "a";
}

// The rows fix the reading order: buffer, X, Y for an LCD write; address, then buffer for an
// EEPROM write; address, Y, X, buffer for EEPROM to LCD. Numbers are not trimmed as the start and
// end texts are: "64 " and the empty text are both refused.
INSTANTIATE_TEST_SUITE_P(Frames, FramePrecedenceTest,
                         testing::Values(PrecedenceCase{"LcdBufferFirst", Kind::LcdWrite, allBad,
                                                        "'b' is not a valid integer value"},
                                         PrecedenceCase{"LcdXBeforeY", Kind::LcdWrite,
                                                        [](auto& in) {
                                                            in.lcdX = "x";
                                                            in.lcdY = "y";
                                                        },
                                                        "'x' is not a valid integer value"},
                                         PrecedenceCase{"LcdTrailingBlank", Kind::LcdWrite,
                                                        [](auto& in) { in.mcuBuff = "64 "; },
                                                        "'64 ' is not a valid integer value"},
                                         PrecedenceCase{"LcdEmptyBuffer", Kind::LcdWrite,
                                                        [](auto& in) { in.mcuBuff = ""; },
                                                        "'' is not a valid integer value"},
                                         PrecedenceCase{"EepromAddressFirst", Kind::EepromWrite,
                                                        allBad, "'a' is not a valid integer value"},
                                         PrecedenceCase{"EepromThenBuffer", Kind::EepromWrite,
                                                        [](auto& in) { in.mcuBuff = "b"; },
                                                        "'b' is not a valid integer value"},
                                         PrecedenceCase{"ToLcdAddressFirst", Kind::EepromToLcd,
                                                        allBad, "'a' is not a valid integer value"},
                                         PrecedenceCase{"ToLcdYBeforeX", Kind::EepromToLcd,
                                                        [](auto& in) {
                                                            // Y is reported although X stands before it in the
                                                            // frame, so the order of reading is not the order of
                                                            // writing.
                                                            in.mcuBuff = "b";
                                                            in.lcdX = "x";
                                                            in.lcdY = "y";
                                                        },
                                                        "'y' is not a valid integer value"},
                                         PrecedenceCase{"ToLcdXBeforeBuffer", Kind::EepromToLcd,
                                                        [](auto& in) {
                                                            // Y keeps its valid default here, which lets the
                                                            // reading get as far as X.
                                                            in.mcuBuff = "b";
                                                            in.lcdX = "x";
                                                        },
                                                        "'x' is not a valid integer value"}),
                         [](const testing::TestParamInfo<PrecedenceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(EepromWriteFrameTest, KeepsFiguresForTheLog) {
    struct Case {
        const char* address;
        dm::ConversionState state;
        std::int32_t byteCount;
        const char* addressField;
        const char* lastByteField;
    };
    // 256 x 128 / 8 = 4096 bytes, so the last byte is 0FFF. Seven pixels make no whole byte and
    // count as 0, and the last byte then becomes -1, shown as FFFFFFFF just as for an empty
    // picture.
    const Case cases[] = {
        {"1000", conversion(256, 128, false), 4096, "03E8", "0FFF"},
        {"0", conversion(128, 64, false), 1024, "0000", "03FF"},
        {"0", conversion(0, 0, false), 0, "0000", "FFFFFFFF"},
        {"0", conversion(7, 1, true), 0, "0000", "FFFFFFFF"},
    };
    for (const auto& c : cases) {
        dm::FrameInputs inputs;
        inputs.eepAddr = c.address;
        const auto result = dm::buildEepromWriteFrame(inputs, c.state);
        EXPECT_EQ(result.byteCount, c.byteCount) << c.address;
        EXPECT_EQ(result.addressField, c.addressField);
        EXPECT_EQ(result.lastByteField, c.lastByteField);
    }
}

TEST(FramesTest, NewPictureChangesLcdSizeButNotTheByteCount) {
    dm::ConversionState state = conversion(128, 64, false);
    // Only the sizes change; the pixel count stays at 8192. The LCD frame thus shows 100 and 10
    // for 256 x 128, while the EEPROM frame still says 0400, which is 8192 / 8.
    state.convWidth = 256;
    state.convHeight = 128;
    EXPECT_EQ(dm::buildLcdWriteFrame({}, state), "@040000010010]");
    EXPECT_EQ(dm::buildEepromWriteFrame({}, state).frame, "@24000000400]");
}

} // namespace
