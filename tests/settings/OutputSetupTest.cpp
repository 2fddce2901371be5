#include "settings/OutputSetup.h"

#include "settings/Profile.h"
#include "tests/settings/ScratchDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class OutputSetupTest : public ScratchDirTest {
protected:
    std::string path() const { return (dir_ / dm::kSetupFileName).string(); }
    std::string fileText() const { return ScratchDirTest::fileText(path()); }
    void writeFile(const std::string& text) const { ScratchDirTest::writeFile(path(), text); }
    // One run of the program: load, fill the edits, optionally type into all
    // four text edits and the extension, close.
    dm::TSetup run(const std::optional<dm::TSetup>& typed = std::nullopt) const {
        dm::ProfileFile file(path());
        const dm::TSetup loaded = dm::readOutputSetup(file);
        dm::TSetup held = dm::heldOutputSetup(loaded);
        if (typed)
            held = {dm::quotedSetting(typed->LineHdr), dm::quotedSetting(typed->LineTrlr),
                    dm::quotedSetting(typed->Frmt), dm::quotedSetting(typed->NumSep), typed->Ext};
        dm::writeOutputSetup(file, held);
        return loaded;
    }
};

TEST_F(OutputSetupTest, FirstRunWritesHeaderQuotedAndTheRestBare) {
    EXPECT_EQ(run(), dm::defaultOutputSetup());
    EXPECT_EQ(fileText(), "[Setup]\r\n"
                          "edLineHdr=\"Data: \"\r\n"
                          "edLineTrlr=;\r\n"
                          "edFrmt=$\r\n"
                          "edNumSep=,\r\n"
                          "edExt=bas\r\n");
    EXPECT_EQ(run(), dm::defaultOutputSetup());
}

TEST_F(OutputSetupTest, TypedValuesSurviveRestarts) {
    const dm::TSetup typed{" DB ", "", "\"0x\"", " ", "asm"};
    run();
    run(typed);
    for (int restart = 0; restart < 3; ++restart)
        EXPECT_EQ(run(), typed) << "restart " << restart;
}

TEST_F(OutputSetupTest, DesignTextTypedBackIsStoredQuotedOnceThenBare) {
    run(dm::TSetup{"Data: ", ";", "$", ",", "bas"});
    EXPECT_NE(fileText().find("edNumSep=\",\"\r\n"), std::string::npos);
    EXPECT_EQ(run().NumSep, ",");
    EXPECT_NE(fileText().find("edNumSep=,\r\n"), std::string::npos);
    EXPECT_EQ(run().NumSep, ",");
}

TEST_F(OutputSetupTest, MissingKeysReadEmptyAndOtherCaseIsFound) {
    writeFile("[other]\r\nedExt=no\r\n[SETUP]\r\nEDFRMT=&H\r\n");
    const dm::TSetup loaded = run();
    EXPECT_EQ(loaded, (dm::TSetup{"", "", "&H", "", ""}));
    EXPECT_EQ(fileText(), "[other]\r\nedExt=no\r\n"
                          "[SETUP]\r\nedFrmt=\"&H\"\r\n"
                          "edLineHdr=\"\"\r\nedLineTrlr=\"\"\r\nedNumSep=\"\"\r\nedExt=\r\n");
}

} // namespace
