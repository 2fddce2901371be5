#include "ui/window/StartUp.h"

#include "ui/document/DocumentController.h"
#include "ui/link/LinkController.h"
#include "ui/link/ViewLog.h"
#include "ui/window/ImageWin.h"

#include <QApplication>

std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs) {
    auto ImageForm = std::make_unique<TImageForm>(dialogs);
    ImageForm->EepromLog = new TEepromLog(dialogs, ImageForm.get());
    ImageForm->link().setLogSink(ImageForm->EepromLog);
    ImageForm->document().setNewPictureDialog(
        [form = ImageForm.get()]() -> TNewBmp& { return form->newBmp(); });
    QApplication::setApplicationName(QStringLiteral("Dotmason"));
    return ImageForm;
}
