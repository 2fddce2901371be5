#include "ui/window/StartUp.h"

#include "ui/document/NewBmpDlg.h"
#include "ui/link/LinkController.h"
#include "ui/link/ViewLog.h"
#include "ui/window/AboutBox.h"
#include "ui/window/ImageWin.h"

#include <QApplication>

#include <filesystem>
#include <system_error>

std::unique_ptr<TImageForm> createWindows(Dialogs& dialogs) {
    auto ImageForm = std::make_unique<TImageForm>(dialogs);
    ImageForm->AboutBox = new TAboutBox(ImageForm.get());
    ImageForm->EepromLog = new TEepromLog(dialogs, ImageForm.get());
    ImageForm->link().setLogSink(ImageForm->EepromLog);
    ImageForm->NewBmp = new TNewBmp(*ImageForm);
    QApplication::setApplicationName(QStringLiteral("Dotmason"));
    return ImageForm;
}

std::string startDirectory() {
    std::error_code error;
    std::string dir = std::filesystem::current_path(error).string();
    if (error || dir.empty())
        return "./";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}
