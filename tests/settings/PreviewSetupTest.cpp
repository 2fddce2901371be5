/*
 * Writes preview settings into a profile file and reads them back through a newly opened file, so
 * the values compared come from disk and not from memory.
 */
#include "settings/PreviewSetup.h"

#include "settings/OutputSetup.h"
#include "settings/Profile.h"
#include "tests/support/ScratchDir.h"

namespace {

class PreviewSetupTest : public ScratchDirTest {
protected:
    std::string path() const { return (dir_ / dm::kSetupFileName).string(); }
    std::optional<dm::PreviewSetup> readBack() const {
        return dm::readPreviewSetup(dm::ProfileFile(path()).read());
    }
};

TEST_F(PreviewSetupTest, ZoomAndLookComeBackBesideTheOtherSections) {
    const std::string before = "[Setup]\r\nedExt=asm\r\n";
    writeFile(path(), before);
    EXPECT_EQ(readBack(), std::nullopt);
    // The second pass replaces the entries of the first, so the file ends with Zoom=1 alone and no
    // leftover Zoom=8.
    for (const dm::PreviewSetup setup : {dm::PreviewSetup{8, 2}, dm::PreviewSetup{1, 0}}) {
        dm::ProfileFile file(path());
        dm::writePreviewSetup(file, setup);
        EXPECT_EQ(readBack(), setup);
    }
    EXPECT_EQ(fileText(path()), before + "[Preview]\r\nZoom=1\r\nLook=Yellow-green backlight\r\n");
}

TEST_F(PreviewSetupTest, ValuesEditedByHandReadCaseBlindOrAsTheirDefaults) {
    // Zoom 9 is not accepted and reads as 2, while the look still matches in lower case.
    writeFile(path(), "[preview]\r\nzoom=9\r\nlook=black oled\r\n");
    EXPECT_EQ(readBack(), (dm::PreviewSetup{2, 2}));
    writeFile(path(), "[Preview]\r\nZoom=4\r\nLook=green\r\n");
    EXPECT_EQ(readBack(), (dm::PreviewSetup{4, 0}));
}

} // namespace
