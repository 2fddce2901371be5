// bench-first-frame: starts the window as the program does and ends at its
// first paint, so that a whole-process timer sees start-up to a visible
// window; with `trivial` the same for a bare Qt window of the same size, the
// yardstick.
//
//   bench-first-frame [trivial]      (on a display: DISPLAY, or xvfb-run)

#include "ui/window/ImageWin.h"
#include "ui/window/Program.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ends the process once the window has been painted and the paint has gone
// to the screen: what closing takes (the program saves its settings) is no
// part of start-up.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                std::_Exit(0);
            });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    const bool trivial = argc > 1 && std::strcmp(argv[1], "trivial") == 0;
    FirstPaint firstPaint;
    if (trivial) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(TImageForm::kClientWidth, TImageForm::kClientHeight);
        window.installEventFilter(&firstPaint);
        window.show();
        return QApplication::exec();
    }
    Program program(argc, argv);
    program.window().installEventFilter(&firstPaint);
    program.window().show();
    return QApplication::exec();
}
