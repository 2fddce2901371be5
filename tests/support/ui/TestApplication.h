#pragma once

#include <QApplication>

// The one application object of a test program, made on first use. It is left
// to the end of the process: destroying it among the static objects of the Qt
// libraries crashes at exit.
inline void startTestApplication() {
    static int argc = 1;
    static char name[] = "ui_test";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    (void)application;
}
