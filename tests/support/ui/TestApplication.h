#pragma once

#include "ui/window/ErrorGuard.h"

#include <QApplication>

// The one application object of a test program, made on first use. It is left
// to the end of the process: destroying it among the static objects of the Qt
// libraries crashes at exit. A bug's exception in a handler stops the test
// program, whatever the build.
inline void startTestApplication() {
    setBugResponse(BugResponse::Abort);
    static int argc = 1;
    static char name[] = "ui_test";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    (void)application;
}
