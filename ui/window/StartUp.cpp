#include "ui/window/StartUp.h"

#include "ui/common/Glyphs.h"
#include "ui/document/DocumentController.h"
#include "ui/link/LinkController.h"
#include "ui/link/ViewLog.h"
#include "ui/window/ImageWin.h"
#include "ui/window/ProgramStyle.h"

#include <QApplication>
#include <QDBusConnection>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

FontsReadEarly::FontsReadEarly() : reading_([] { FcInit(); }) {}

void FontsReadEarly::wait() {
    if (reading_.joinable())
        reading_.join();
}

ServicesReadEarly::ServicesReadEarly()
    : formats_([] {
          QImageReader::supportedImageFormats();
          QImageReader::supportedMimeTypes();
      }),
      bus_([] { QDBusConnection::sessionBus(); }) {}

void setUpApplication() {
    // The menu bar stays in the window, above the controls the layout places
    // under it. A desktop's global menu bar would take it out of the window,
    // and asking for one waits on the session bus before the first frame.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication::setStyle(createProgramStyle());
    QApplication::setWindowIcon(glyphs::program());
    QApplication::setDesktopFileName(QStringLiteral("dotmason"));
}

std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs) {
    auto ImageForm = std::make_unique<TImageForm>(dialogs);
    ImageForm->EepromLog = new TEepromLog(dialogs, ImageForm.get());
    ImageForm->link().setLogSink(ImageForm->EepromLog);
    ImageForm->document().setNewPictureDialog(
        [form = ImageForm.get()]() -> TNewBmp& { return form->newBmp(); });
    QApplication::setApplicationName(QStringLiteral("Dotmason"));
    return ImageForm;
}
