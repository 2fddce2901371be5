/*
 * Sets up the application, waits for the fonts, then builds the windows.
 */
#include "ui/window/Program.h"

#include "ui/window/ImageWin.h"

Program::Program(int& argc, char** argv) : application_(argc, argv) {
    setUpApplication();
    fonts_.wait();
    window_ = createWindows(dialogs_);
}

// Defined here because unique_ptr needs the complete TImageForm to delete it.
Program::~Program() = default;
