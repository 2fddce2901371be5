// Installed families through the program's own fontconfig set-up.

#include "font/Families.h"

#include "base/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace dm::font {
namespace {

// Built on first use and then shared by the tests, so the font set-up is read once; being const,
// no test can change it for another.
const Families& families() {
    static const Families shared;
    return shared;
}

TEST(Families, FindsAFamilyAndStyleByName) {
    // The text after the colon picks the style. No pixel size is given, and the set {65} is what
    // the font has to cover. Checking the file name proves that the bold face was chosen and not
    // just the right family.
    const FamilyMatch bold = families().find("DejaVu Sans Mono:bold", std::nullopt, {65});
    EXPECT_EQ(std::filesystem::path(bold.file).filename(), "DejaVuSansMono-Bold.ttf");
    EXPECT_EQ(bold.family, "DejaVu Sans Mono");
    const std::vector<std::string> styles = families().styles("DejaVu Sans Mono");
    for (const char* style : {"Book", "Bold"})
        EXPECT_NE(std::find(styles.begin(), styles.end(), style), styles.end()) << style;
    // Names match whatever their case, and without a style the family's regular file is taken.
    const FamilyMatch plain = families().find("dejavu sans", std::nullopt, {65});
    EXPECT_EQ(std::filesystem::path(plain.file).filename(), "DejaVuSans.ttf");
}

TEST(Families, BitmapFamiliesAreFoundAtTheirSizes) {
    // Both the size and the characters steer the choice, so a Terminus file without Cyrillic or of
    // another size will not do.
    const FamilyMatch terminus =
        families().find("Terminus", 16, parseCharSet("32-126,0x410-0x44F"));
    EXPECT_EQ(terminus.family, "Terminus");
    const std::string file = std::filesystem::path(terminus.file).filename().string();
    // The unicode PCF or the OpenType bitmap font, both with the Cyrillic asked for.
    EXPECT_TRUE(file == "ter-u16n_unicode.pcf.gz" || file.find(".otb") != std::string::npos)
        << file;
    // Bitmap fonts are not scaled to a size they lack. Only the start of the size list is
    // compared, so further sizes may follow 16.
    try {
        families().find("Terminus", 13, {65});
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("has no size of 13 pixels; its sizes are 12, 14, 16"),
                  std::string::npos)
            << e.what();
    }
    // These are names that must be present, not the whole list, so other installed fonts do no
    // harm.
    const std::vector<std::string> all = families().list();
    for (const char* name : {"DejaVu Sans", "Terminus", "Unifont"})
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST(Families, AFamilyNotInstalledIsRefusedWithSimilarOnes) {
    try {
        families().find("Sans Nonexistent", std::nullopt, {65});
        ADD_FAILURE();
    } catch (const Error& e) {
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test. The quote is left open because any DejaVu Sans family may be suggested
        // first.
        EXPECT_EQ(
            std::string(e.what()).rfind("The font family \"Sans Nonexistent\" is not "
                                        "installed; installed families like it: \"DejaVu Sans",
                                        0),
            0u)
            << e.what();
    }
    // A style with no family before it names no font.
    EXPECT_THROW(families().find(":bold", std::nullopt, {65}), Error);
}

} // namespace
} // namespace dm::font
