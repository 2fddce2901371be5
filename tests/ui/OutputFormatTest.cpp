// The five output-format edits kept in dotmason.ini from one run to the next.

#include "ui/conversion/OutputFormat.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/ui/WindowFixture.h"

#include <QClipboard>
#include <QLineEdit>

#include <filesystem>

namespace {

class OutputFormatTest : public WindowTest {
protected:
    QStringList editTexts() const {
        return {form->edLineHdr->text(), form->edLineTrlr->text(), form->edFrmt->text(),
                form->edNumSep->text(), form->edExt->text()};
    }
    void restart() {
        ASSERT_TRUE(form->close());
        start();
    }
};

TEST_F(OutputFormatTest, FirstRunShowsTheDefaultsAndStoresTheHeaderQuoted) {
    EXPECT_FALSE(std::filesystem::exists(path("dotmason.ini")));
    EXPECT_EQ(editTexts(), QStringList({"Data: ", ";", "$", ",", "bas"}));
    ASSERT_TRUE(form->close());
    EXPECT_EQ(readFile(path("dotmason.ini")), "[Setup]\r\n"
                                              "edLineHdr=\"Data: \"\r\n"
                                              "edLineTrlr=;\r\n"
                                              "edFrmt=$\r\n"
                                              "edNumSep=,\r\n"
                                              "edExt=bas\r\n");
}

TEST_F(OutputFormatTest, TypedValuesSurviveRestartsUnchanged) {
    const QString values[] = {
        " ", "  padded  ", "\"quoted\"", "'single'", "", ",", QString::fromUtf8("\u00e9t\u00e9")};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        form->edNumSep->setText(value);
        form->edLineHdr->setText(value);
        for (int run = 0; run < 3; ++run) {
            restart();
            EXPECT_EQ(form->edNumSep->text(), value);
            EXPECT_EQ(form->edLineHdr->text(), value);
        }
    }
}

TEST_F(OutputFormatTest, OutputSetupFollowsEveryChangeInStoredForm) {
    form->edFrmt->setText("0x");
    form->edExt->setText("asm");
    EXPECT_EQ(form->outputFormat().setup().Frmt, "\"0x\"");
    EXPECT_EQ(form->outputFormat().setup().Ext, "asm");
    form->edNumSep->setText(",");
    EXPECT_EQ(form->outputFormat().setup().NumSep, ",");
    form->edNumSep->setText("");
    form->edNumSep->setText(",");
    EXPECT_EQ(form->outputFormat().setup().NumSep, "\",\"");
    restart();
    EXPECT_EQ(form->outputFormat().setup().NumSep, ",");
    EXPECT_EQ(form->edNumSep->text(), ",");
}

TEST_F(OutputFormatTest, ALinePastedWithItsLineEndIsStoredWithoutIt) {
    QApplication::clipboard()->setText("db\r\n");
    form->edLineHdr->selectAll();
    form->edLineHdr->paste();
    EXPECT_EQ(form->edLineHdr->text(), "db");
    EXPECT_EQ(form->outputFormat().setup().LineHdr, "\"db\"");
    ASSERT_TRUE(form->close());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    EXPECT_NE(readFile(path("dotmason.ini")).find("edLineHdr=\"db\"\r\nedLineTrlr=;"),
              std::string::npos);
}

TEST_F(OutputFormatTest, OtherLetterCasesAndMissingKeysAreRead) {
    writeFile(path("dotmason.ini"), "[other]\r\nedExt=no\r\n[SETUP]\r\nEDNUMSEP= \";\" \r\n"
                                    "edNumSep=second\r\nEdExt=  lst  \r\n");
    start();
    EXPECT_EQ(editTexts(), QStringList({"", "", "", ";", "lst"}));
    ASSERT_TRUE(form->close());
    const std::string text = readFile(path("dotmason.ini"));
    EXPECT_NE(text.find("[other]\r\nedExt=no\r\n"), std::string::npos);
    // Replaced where it stood, the second entry of the key left alone.
    EXPECT_NE(text.find("[SETUP]\r\nedNumSep=\";\"\r\nedNumSep=second\r\nedExt=lst\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("edNumSep=second\r\n"), std::string::npos);
    EXPECT_NE(text.find("edLineHdr=\"\"\r\n"), std::string::npos);
}

TEST_F(OutputFormatTest, AnUnreadableFileLeavesSettingsThatMatchTheEdits) {
    dm::test::runUnprivileged(dir.path().toStdString(), [&] {
        writeFile(path("dotmason.ini"), "[Setup]\r\nedExt=lst\r\n");
        std::filesystem::permissions(path("dotmason.ini"), std::filesystem::perms::none);
        start();
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains("dotmason.ini"));
        EXPECT_EQ(editTexts(), QStringList({"Data:", ";", "$", ",", "bas"}));
        EXPECT_EQ(form->outputFormat().setup(), (dm::TSetup{"Data:", ";", "$", ",", "bas"}));
        std::filesystem::permissions(path("dotmason.ini"), std::filesystem::perms::owner_all);
    });
}

TEST_F(OutputFormatTest, CancelAtTheCloseWritesNothing) {
    form->edExt->setText("inc");
    form->ImageModified = true;
    dialogs.yesNoCancel.push_back(Dialogs::Answer::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(std::filesystem::exists(path("dotmason.ini")));
    EXPECT_NE(form->settings().file(), nullptr);
}

} // namespace
