// The real dialogs behind the Dialogs seam, driven from inside their own loops.

#include "ui/window/QtDialogs.h"
#include "tests/support/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace {

class QtDialogsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { startTestApplication(); }

    QtDialogs dialogs;
};

// Enter in the replace question keeps the file; in a plain question it says Yes.
TEST_F(QtDialogsTest, ReplaceQuestionDefaultsToNo) {
    const auto pressEnter = [] {
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
        });
    };
    pressEnter();
    EXPECT_FALSE(dialogs.askReplace(nullptr, "Save BMP Image", "pic.bmp already exists."));
    pressEnter();
    EXPECT_TRUE(dialogs.askYesNo(nullptr, "Dotmason", "Close without saving them?"));
}

TEST_F(QtDialogsTest, OpenPreviewPassesOverAPipeWithoutWaitingOnIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);

    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog's preview reacts to the current file changing; a pipe
        // would block the reader's open until someone writes to it.
        emit dialog->currentChanged(pipe);
        previewed = true;
        dialog->reject();
    });
    const auto chosen = dialogs.openFileName(nullptr, QStringLiteral("Open BPM Image"),
                                             QStringLiteral("Bitmaps (*.bmp)"), dir.path());
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(chosen.has_value());
}

} // namespace
