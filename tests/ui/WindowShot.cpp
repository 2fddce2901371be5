// Saves the main window to a PNG, as it looks at start-up or after a few
// steps, so the layout can be looked at without a display:
//   QT_QPA_PLATFORM=offscreen window-shot out.png [zoom] [about] [new]

#include "ui/document/NewBmpDlg.h"
#include "ui/window/AboutBox.h"
#include "ui/window/ImageWin.h"
#include "ui/window/QtDialogs.h"
#include "ui/window/StartUp.h"

#include <QApplication>
#include <QPushButton>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window-shot out.png [zoom] [about] [new]\n");
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QtDialogs dialogs;
    std::unique_ptr<TImageForm> form = createWindows(dialogs);
    form->show();
    QWidget* shot = form.get();
    for (int i = 2; i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        if (step == QLatin1String("zoom")) {
            form->btnZoom->click();
        } else if (step == QLatin1String("about")) {
            form->btnAbout->click();
            shot = form->AboutBox;
        } else if (step == QLatin1String("new")) {
            form->NewBmp->showInFront();
            shot = form->NewBmp;
        }
    }
    QApplication::processEvents();
    if (!shot->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "window-shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
