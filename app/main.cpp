#include "ui/common/Glyphs.h"
#include "ui/window/ImageWin.h"
#include "ui/window/QtDialogs.h"
#include "ui/window/StartUp.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(glyphs::program());
    QApplication::setDesktopFileName(QStringLiteral("dotmason"));
    QtDialogs dialogs;
    std::unique_ptr<TImageForm> ImageForm = createWindows(dialogs);
    ImageForm->show();
    return QApplication::exec();
}
