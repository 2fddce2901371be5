/*
 * Compares the C header and XBM text made for small pictures with the whole expected text, so even
 * a change of spacing or order shows up. The name tests tie two functions together: arrayNameFrom
 * turns a base name into an identifier, and checkArrayName must accept what it returns. Refusals
 * are expected as an Error instead of a result.
 */
#include "convert/CSource.h"

#include "FormatCases.h"
#include "base/Error.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

TEST(CSource, HeaderLaysOutTheArray) {
    // 13 x 10 in vertical pages: 26 bytes, so a full line of 16 and a short one.
    const Image picture = test::kThirteenByTen.picture();
    // The source name holds a comment end on purpose: a space must split its star and slash, or
    // the header's first comment would close early and its rest be read as code.
    const std::string text =
        cHeaderText(picture, ByteFormat::VerticalPages, {"Logo_2", "my*/logo.bmp"});
    EXPECT_EQ(text, "/* my* /logo.bmp: 13 x 10 pixels, Vertical pages, 1 bits are dark pixels; "
                    "targets ssd1306, sh1106, ks0108 */\n"
                    "#ifndef LOGO_2_H\n"
                    "#define LOGO_2_H\n"
                    "\n"
                    "#include <stdint.h>\n"
                    "#ifdef __AVR__\n"
                    "#include <avr/pgmspace.h>\n"
                    "#elif !defined(PROGMEM)\n"
                    "#define PROGMEM\n"
                    "#endif\n"
                    "\n"
                    "#define LOGO_2_WIDTH 13\n"
                    "#define LOGO_2_HEIGHT 10\n"
                    "\n"
                    "static const uint8_t Logo_2[26] PROGMEM = {\n"
                    "    0x01, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
                    "0x00, 0x00, 0x00, 0x00,\n"
                    "    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02\n"
                    "};\n"
                    "\n"
                    "#endif\n");
}

TEST(CSource, XbmNamesWidthHeightAndBits) {
    // Nine columns need two bytes a row, and XBM puts the leftmost pixel in the lowest bit: 0x01,
    // 0x01 in the first row are pixels 0 and 8.
    const std::string text = xbmText(test::kNineByThree.picture(), {"dot", "dot.bmp"});
    EXPECT_EQ(text, "#define dot_width 9\n"
                    "#define dot_height 3\n"
                    "static unsigned char dot_bits[] = {\n"
                    "   0x01, 0x01, 0x02, 0x00, 0x00, 0x01\n"
                    "};\n");
}

TEST(CSource, NamesThatCannotNameAnArrayAreRefused) {
    struct Case {
        const char* name;
        const char* fault; // empty: the name is fine
    } cases[] = {
        {"logo", ""},
        {"_logo2", ""},
        {"Int", ""},
        {"", "needs a name"},
        {"2logo", "cannot start with a digit"},
        {"my logo", "only letters, digits and \"_\""},
        {"logo\xE9", "only letters, digits and \"_\""},
        {"int", "is a word of C or C++"},
        {"class", "is a word of C or C++"},
        {"_Bool", "is a word of C or C++"},
        {"PROGMEM", "is a word of C or C++"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.fault == '\0') {
            EXPECT_NO_THROW(checkArrayName(c.name));
            continue;
        }
        try {
            checkArrayName(c.name);
            // Reached only when the name was accepted; ADD_FAILURE records that without throwing,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

TEST(CSource, DefaultNamesComeFromTheBaseName) {
    // The last letter of "caf\xC3\xA9" is two bytes in UTF-8 and so gives two underscores.
    const std::pair<const char*, const char*> cases[] = {
        {"logo", "logo"},
        {"my logo-2", "my_logo_2"},
        {"2x2", "image_2x2"},
        {"int", "int_"},
        {"", "image"},
        {"caf\xC3\xA9", "caf__"},
        {"Splash_Screen", "Splash_Screen"},
    };
    for (auto [base, name] : cases) {
        EXPECT_EQ(arrayNameFrom(base), name);
        EXPECT_NO_THROW(checkArrayName(arrayNameFrom(base)));
    }
}

TEST(CSource, PicturesWithoutPixelsAreRefused) {
    // One call has no columns and the other no rows: either zero is enough for a refusal.
    EXPECT_THROW(cHeaderText(Image(0, 8), ByteFormat::VerticalPages, {"a", "a.bmp"}), Error);
    EXPECT_THROW(xbmText(Image(8, 0), {"a", "a.bmp"}), Error);
}

} // namespace
} // namespace dm
