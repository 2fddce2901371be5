#include "ui/window/StartUp.h"

#include "ui/document/DocumentController.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/link/LinkController.h"
#include "ui/link/ViewLog.h"
#include "ui/window/AboutBox.h"
#include "ui/window/ImageWin.h"

#include <QApplication>

std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs) {
    auto ImageForm = std::make_unique<TImageForm>(dialogs);
    ImageForm->AboutBox = new TAboutBox(ImageForm.get());
    ImageForm->EepromLog = new TEepromLog(dialogs, ImageForm.get());
    ImageForm->link().setLogSink(ImageForm->EepromLog);
    ImageForm->NewBmp = new TNewBmp(ImageForm->document(), ImageForm->guard(), ImageForm.get());
    ImageForm->document().setNewPictureDialog(ImageForm->NewBmp);
    QApplication::setApplicationName(QStringLiteral("Dotmason"));
    return ImageForm;
}
