// The real file dialog behind the Dialogs seam, driven from inside its own loop.

#include "ui/QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace {

TEST(QtDialogsTest, OpenPreviewPassesOverAPipeWithoutWaitingOnIt) {
    int argc = 1;
    char name[] = "ui_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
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
    QtDialogs dialogs;
    const auto chosen = dialogs.openFileName(nullptr, QStringLiteral("Open BPM Image"),
                                             QStringLiteral("Bitmaps (*.bmp)"), dir.path());
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(chosen.has_value());
}

} // namespace
