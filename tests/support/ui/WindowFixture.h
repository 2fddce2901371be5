#pragma once

#include "tests/support/ScratchDir.h"
#include "tests/support/ui/FakeDialogs.h"
#include "tests/support/ui/TestApplication.h"
#include "ui/window/ImageWin.h"
#include "ui/window/StartUp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>

// A main window started in a fresh temporary working directory, so its
// settings file lands there; every question goes to `dialogs`.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startTestApplication(); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        start();
    }

    void TearDown() override {
        form.reset();
        QDir::setCurrent(previous);
    }

    // (Re)starts the program in the working directory.
    void start() {
        form.reset();
        form = createWindows(dialogs);
        form->show();
    }

    // Closes the main window, answering No when it asks to save the picture.
    void closeDiscarding() {
        if (form->ImageModified)
            dialogs.yesNoCancel.push_back(Dialogs::Answer::No);
        ASSERT_TRUE(form->close());
    }

    std::string path(const QString& name) const { return dir.filePath(name).toStdString(); }
    // The settings file as the program left it.
    std::string settings() const { return readFile(path("dotmason.ini")); }

    static std::string readFile(const std::string& file) { return dm::test::fileText(file); }
    static void writeFile(const std::string& file, const std::string& bytes) {
        dm::test::writeFile(file, bytes);
    }

    QTemporaryDir dir;
    QString previous;
    FakeDialogs dialogs;
    std::unique_ptr<TImageForm> form;
};
