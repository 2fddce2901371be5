/*
 * Writes font choices to the settings file and reads them back, feeds the reader bad values, and
 * turns a setup into a table choice. Each round trip starts from a file that already holds another
 * section, which has to stay in front unchanged.
 */
#include "settings/FontSetup.h"

#include "settings/OutputSetup.h"
#include "settings/Profile.h"
#include "tests/support/ScratchDir.h"

namespace {

class FontSetupTest : public ScratchDirTest {
protected:
    std::string path() const { return (dir_ / dm::kSetupFileName).string(); }
    // Opens the file anew, so the result comes from disk and not from the profile object that
    // wrote it.
    std::optional<dm::FontSetup> readBack() const {
        return dm::readFontSetup(dm::ProfileFile(path()).read());
    }
};

TEST_F(FontSetupTest, ChoicesComeBackAndTheOtherSectionsStayAsTheyWere) {
    dm::FontSetup family;
    family.useFamily = true;
    family.family = "DejaVu Sans Mono";
    family.style = "Bold";
    family.points = true;
    family.pointSize = 9;
    family.dpi = 96;
    family.antialias = true;
    family.coverage = 40;
    family.chars = "32-126,U+20AC";
    family.missing = dm::font::Missing::Notdef;
    family.kind = dm::font::TableKind::Fixed;
    family.format = dm::ByteFormat::HorizontalLsb;
    family.ownCell = true;
    family.cellWidth = 6, family.cellHeight = 255;
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // \xB0 escape.
    family.sample = "Temp 21 \xC2\xB0"
                    "C";
    family.zoom = 4;
    family.arrayName = "mono9";
    dm::FontSetup file;
    file.useFamily = false;
    file.file = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";
    file.face = 2;
    file.pixels = 255;
    const std::string before = "[Setup]\r\nedExt=asm\r\n";
    for (const dm::FontSetup& setup : {family, file}) {
        writeFile(path(), before);
        dm::ProfileFile profile(path());
        dm::writeFontSetup(profile, setup);
        EXPECT_EQ(readBack(), setup);
        const std::string after = fileText(path());
        // "[Font]\r\n" is 8 characters, so this cuts out the old text plus the new section's
        // header.
        EXPECT_EQ(after.substr(0, before.size() + 8), before + "[Font]\r\n");
    }
}

TEST_F(FontSetupTest, NoSectionReadsAsNothingAndBadValuesAsTheirDefaults) {
    writeFile(path(), "[Setup]\r\nedExt=asm\r\n");
    EXPECT_EQ(readBack(), std::nullopt);
    writeFile(path(), "[Font]\r\nPixels=300\r\nDpi=x\r\nCoverage=-1\r\nTable=grid\r\n"
                      "Format=zigzag\r\nCellSize=0x8\r\nOwnCell=2\r\nMissing=?\r\nZoom="
                      "3\r\nAntialias=yes\r\nSource=disk\r\n");
    EXPECT_EQ(readBack(), dm::FontSetup{});
}

TEST_F(FontSetupTest, TheChoiceCarriesSizeRenderingAndCharacters) {
    dm::FontSetup s;
    s.points = true;
    s.pointSize = 10;
    s.dpi = 72;
    s.chars = "65-67";
    EXPECT_FALSE(s.choice().cell);
    s.ownCell = true;
    s.cellWidth = 5, s.cellHeight = 7;
    const dm::font::TableChoice c = s.choice();
    ASSERT_TRUE(c.cell);
    // One number checks both sides: 5 x 10 + 7 = 57.
    EXPECT_EQ(c.cell->width * 10 + c.cell->height, 57);
    // 10 points at 72 dots per inch are 10 x 72 / 72 = 10 pixels.
    EXPECT_EQ(c.size.pixels(), 10);
    EXPECT_EQ(c.chars, (dm::font::CharSet{65, 66, 67}));
    s.chars = "67-65";
    EXPECT_EQ(s.choice().chars.size(), 95u); // unreadable: the default set meanwhile
}

} // namespace
