/*
 * Takes picture preparation choices through the [Prepare] section and back, and checks how the
 * reader treats absent, bad and differently cased text. A bad value falls back on its own, so a
 * good one beside it still counts.
 */
#include "settings/PrepareSetup.h"

#include "settings/OutputSetup.h"
#include "settings/Profile.h"
#include "tests/support/ScratchDir.h"

namespace {

using dm::prepare::Dither;
using dm::prepare::Fit;

class PrepareSetupTest : public ScratchDirTest {
protected:
    std::string path() const { return (dir_ / dm::kSetupFileName).string(); }
    std::optional<dm::PrepareSetup> readBack() const {
        return dm::readPrepareSetup(dm::ProfileFile(path()).read());
    }
};

TEST_F(PrepareSetupTest, ChoicesComeBackAndTheOtherSectionsStayAsTheyWere) {
    dm::PrepareSetup custom;
    custom.options = {200, 100, Fit::Fill, 270, true, false, 90, true, Dither::Atkinson, true};
    custom.customSize = true;
    custom.customWidth = 200, custom.customHeight = 100;
    dm::PrepareSetup kept;
    kept.options = {.rotate = 90, .flipVertical = true, .dither = Dither::Bayer8};
    // customSize is not set here, yet both custom sides have to come back too.
    kept.customWidth = 1, kept.customHeight = 4096;
    dm::PrepareSetup listed;
    listed.options = {84, 48, Fit::Stretch, 0, true, true};
    // The comment line and the quoted value would show up any rewriting of text outside the new
    // section.
    const std::string before = "; mine\r\n[Setup]\r\nedLineHdr=\"DB \"\r\nedExt=asm\r\n";
    for (const dm::PrepareSetup& setup : {custom, kept, listed}) {
        writeFile(path(), before);
        dm::ProfileFile file(path());
        dm::writePrepareSetup(file, setup);
        EXPECT_EQ(readBack(), setup);
        const std::string after = fileText(path());
        EXPECT_EQ(after.substr(0, before.size()), before);
        // The new section starts right where the old text ended; its header is 9 characters plus
        // the line end, 11 in all.
        EXPECT_EQ(after.substr(before.size(), 11), "[Prepare]\r\n");
    }
}

TEST_F(PrepareSetupTest, NoSectionGivesNothingAndBadValuesTheirDefaults) {
    writeFile(path(), "[Setup]\r\nedExt=asm\r\n");
    EXPECT_EQ(readBack(), std::nullopt);

    writeFile(path(), "[Prepare]\r\nSize=huge\r\nCustomSize=0x5\r\nFit=crop\r\nRotate=45\r\n"
                      "Flip=sideways\r\nThreshold=300\r\nAutoThreshold=yes\r\nDither=bayer16\r\n"
                      "Invert=1\r\n");
    dm::PrepareSetup expected;
    expected.options = {128, 64};
    // Invert=1 is the one usable value in the text above, and the unreadable size gives 128 by 64.
    expected.options.invert = true;
    EXPECT_EQ(readBack(), expected);

    writeFile(path(), "[prepare]\r\nsize=custom\r\ncustomsize=33x17\r\nFit=FILL\r\n");
    expected = {};
    // A custom size of 33x17 fills both the size in the options and the separate custom sides.
    expected.options = {33, 17, Fit::Fill};
    expected.customSize = true;
    expected.customWidth = 33, expected.customHeight = 17;
    EXPECT_EQ(readBack(), expected);
}

} // namespace
