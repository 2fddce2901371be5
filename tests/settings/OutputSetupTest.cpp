/*
 * Stores the five output settings in the [Setup] section and reads them back as a restart would.
 * Four of them are held in quotes once changed, which keeps blanks and quote marks at their ends
 * through the file; the reader takes the outer pair off again. The extension is held as it is. A
 * missing file gives the defaults, while a key missing from an existing section reads as empty.
 */
#include "settings/OutputSetup.h"

#include "base/Error.h"
#include "settings/Profile.h"
#include "tests/support/ScratchDir.h"

#include <filesystem>

namespace {

class OutputSetupTest : public ScratchDirTest {
protected:
    std::string path() const { return (dir_ / dm::kSetupFileName).string(); }
    std::string fileText() const { return ScratchDirTest::fileText(path()); }

    // What the edits show after a restart with the setup written as held.
    dm::TSetup restart(const dm::TSetup& held) const {
        dm::ProfileFile file(path());
        dm::writeOutputSetup(file, held);
        return dm::readOutputSetup(dm::ProfileFile(path()));
    }
};

// The four text settings as they are held once typed: quoted.
dm::TSetup typed(const dm::TSetup& texts) {
    return {dm::quotedSetting(texts.LineHdr), dm::quotedSetting(texts.LineTrlr),
            dm::quotedSetting(texts.Frmt), dm::quotedSetting(texts.NumSep), texts.Ext};
}

TEST_F(OutputSetupTest, FirstRunUsesDefaultsAndWritesTheHeldForms) {
    const dm::TSetup loaded = dm::readOutputSetup(dm::ProfileFile(path()));
    EXPECT_EQ(loaded, (dm::TSetup{"Data: ", ";", "$", ",", "bas"}));
    EXPECT_FALSE(std::filesystem::exists(path()));

    // Only the line header differs from its edit's design text "Data:".
    dm::TSetup held = loaded;
    held.LineHdr = dm::quotedSetting(loaded.LineHdr);
    EXPECT_EQ(restart(held), loaded);
    EXPECT_EQ(fileText(), "[Setup]\r\n"
                          "edLineHdr=\"Data: \"\r\n"
                          "edLineTrlr=;\r\n"
                          "edFrmt=$\r\n"
                          "edNumSep=,\r\n"
                          "edExt=bas\r\n");
}

// How the window holds the values after a start: an edit filled with a text
// other than the one it showed at first has changed and stores it quoted.
dm::TSetup heldAfterStart(const dm::TSetup& shown) {
    // The header's design text has no trailing blank, so the default "Data: " counts as changed
    // and is quoted, while ";", "$" and "," stay bare.
    const dm::TSetup design{"Data:", ";", "$", ",", "bas"};
    const auto held = [](const std::string& text, const std::string& before) {
        return text == before ? text : dm::quotedSetting(text);
    };
    return {held(shown.LineHdr, design.LineHdr), held(shown.LineTrlr, design.LineTrlr),
            held(shown.Frmt, design.Frmt), held(shown.NumSep, design.NumSep), shown.Ext};
}

TEST_F(OutputSetupTest, ASettingsFileOver256MbIsRefusedUnreadAndNeverReplaced) {
    // One byte over the limit: 256 x 1048576 + 1 = 268435457.
    const std::uintmax_t size = (std::uintmax_t{256} << 20) + 1; // sparse: no room taken
    // resize_file needs an existing file, so an empty one is made first.
    ScratchDirTest::writeFile(path(), "");
    std::filesystem::resize_file(path(), size);
    const std::string refused = "Cannot read file \"" + path() + "\". It is larger than 256 MB";
    dm::ProfileFile file(path());
    try {
        dm::readOutputSetup(file);
        ADD_FAILURE() << "a settings file over 256 MB was read";
    } catch (const dm::Error& e) {
        EXPECT_EQ(e.what(), refused);
    }
    // Writing has to refuse as well, or it would replace contents it never read.
    EXPECT_THROW(dm::writeOutputSetup(file, dm::TSetup{}), dm::Error);
    EXPECT_EQ(std::filesystem::file_size(path()), size);
}

TEST_F(OutputSetupTest, TypedValuesSurviveRestarts) {
    const dm::TSetup cases[] = {
        {" DB ", "", " ", "\t", "asm"},
        {"\"quoted\"", "'single'", "\"", "''", ""},
        {"Data:", ";", "$", ",", "bas"},
    };
    for (const auto& texts : cases) {
        dm::TSetup shown = restart(typed(texts));
        EXPECT_EQ(shown, texts) << texts.LineHdr;
        // Two more rounds, each writing what the last one showed, would reveal a quote mark gained
        // or lost at a restart.
        for (int i = 0; i < 2; ++i)
            shown = restart(heldAfterStart(shown));
        EXPECT_EQ(shown, texts) << texts.LineHdr;
    }
}

TEST_F(OutputSetupTest, DesignTextHeldBareReadsTheSame) {
    EXPECT_EQ(restart({"Data:", ";", "$", ",", "bas"}),
              (dm::TSetup{"Data:", ";", "$", ",", "bas"}));
    EXPECT_NE(fileText().find("edNumSep=,\r\n"), std::string::npos);
}

TEST_F(OutputSetupTest, MissingKeysReadEmptyAndOtherCaseIsFound) {
    // The edExt under [other] must not leak into the result, and section and key names have to
    // match whatever their case.
    writeFile(path(), "[other]\r\nedExt=no\r\n[SETUP]\r\nEDFRMT=&H\r\n");
    const dm::TSetup loaded = dm::readOutputSetup(dm::ProfileFile(path()));
    EXPECT_EQ(loaded, (dm::TSetup{"", "", "&H", "", ""}));
    dm::ProfileFile file(path());
    dm::writeOutputSetup(file, typed(loaded));
    // The key that was found is rewritten in place with its usual spelling while the header stays
    // [SETUP]; the four missing keys follow it in the same section.
    EXPECT_EQ(fileText(), "[other]\r\nedExt=no\r\n"
                          "[SETUP]\r\nedFrmt=\"&H\"\r\n"
                          "edLineHdr=\"\"\r\nedLineTrlr=\"\"\r\nedNumSep=\"\"\r\nedExt=\r\n");
}

} // namespace
