#include "base/Version.h"
#include "ui/window/ImageWin.h"
#include "ui/window/Program.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "usage: dotmason [PICTURE] | --help | --version\n";

// --version and --help are answered before any window is made, so they work
// without a display.
bool answeredCommandLine(int argc, char* argv[], int& status) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("dotmason %s\n", dm::kVersion);
            status = 0;
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            status = 0;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    int status = 0;
    if (answeredCommandLine(argc, argv, status))
        return status;
    Program program(argc, argv);
    TImageForm& ImageForm = program.window();
    ImageForm.show();
    // The picture named on the command line (or by the desktop's "Open with").
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        ImageForm.openAtStart(arguments.at(1));
    return QApplication::exec();
}
