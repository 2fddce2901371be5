/*
 * Checks that the [Export] section of the settings file comes back as written, that reading gives
 * nothing while the section is absent, and that a stored name is used only for the picture it was
 * saved with. The format passed to the read is the fallback for an unknown one.
 */
#include "settings/ExportSetup.h"

#include "settings/OutputSetup.h"
#include "settings/Profile.h"
#include "tests/support/ScratchDir.h"

namespace dm {
namespace {

class ExportSetupTest : public ScratchDirTest {};

TEST_F(ExportSetupTest, TheSectionIsOnlyThereOnceWritten) {
    ProfileFile file(directory() + "dotmason.ini");
    EXPECT_EQ(readExportSetup(file, ByteFormat::HorizontalMsb), std::nullopt);
    writeOutputSetup(file, defaultOutputSetup());
    // Kept to show that the new section is appended and leaves the bytes before it alone.
    const std::string before = fileText(file.path());
    EXPECT_EQ(readExportSetup(file, ByteFormat::HorizontalMsb), std::nullopt);

    ExportSetup setup{ByteFormat::VerticalPagesMsb, "splash", "splash screen.bmp", {}, {}};
    writeExportSetup(file, setup);
    EXPECT_EQ(readExportSetup(file, ByteFormat::HorizontalMsb), setup);
    EXPECT_EQ(fileText(file.path()), before +
                                         "[Export]\r\nFormat=vpages-msb\r\nName=splash\r\n"
                                         "Picture=splash screen.bmp\r\nTarget=\r\nOnes=dark\r\n");
    setup.target = Target::Sh1106;
    setup.ones = OnesRule::Light;
    writeExportSetup(file, setup);
    EXPECT_EQ(readExportSetup(file, ByteFormat::HorizontalMsb), setup);
}

TEST_F(ExportSetupTest, UnknownFormatFallsBackAndNamesFollowTheirPicture) {
    writeFile(dir_ / "dotmason.ini", "[Export]\r\nFormat=sideways\r\nName=logo_small\r\n"
                                     "Picture=logo.bmp\r\n");
    const auto setup =
        readExportSetup(ProfileFile(directory() + "dotmason.ini"), ByteFormat::HorizontalLsb);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->format, ByteFormat::HorizontalLsb);
    EXPECT_EQ(setup->nameFor("logo.bmp", "logo"), "logo_small");
    EXPECT_EQ(setup->nameFor("other.bmp", "other"), "other");
    // No name is stored here, so one is made from the base: the space becomes an underscore and
    // "image_" goes before the leading digit.
    EXPECT_EQ(ExportSetup{}.nameFor("", "2 icons"), "image_2_icons");
}

} // namespace
} // namespace dm
