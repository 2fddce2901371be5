#include "ui/StartUp.h"

#include "ui/AboutBox.h"
#include "ui/ImageWin.h"
#include "ui/NewBmpDlg.h"

#include <QApplication>

std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs) {
    auto ImageForm = std::make_unique<TImageForm>(dialogs);
    ImageForm->AboutBox = new TAboutBox(ImageForm.get());
    // The EEPROM log window comes here, between the About box and the new-image dialog.
    ImageForm->NewBmp = new TNewBmp(*ImageForm);
    QApplication::setApplicationName(QStringLiteral("Dotmason"));
    return ImageForm;
}
