#include "ui/document/DocumentController.h"

#include "base/Error.h"
#include "base/IntText.h"
#include "base/Text.h"
#include "picture/Bmp.h"
#include "ui/common/ControlText.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/document/PictureView.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ImageWin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {

const QString kFilter = QStringLiteral("Bitmaps (*.bmp)");
const QString kZoomView = QStringLiteral("&ZoomView");
constexpr int kZoomWidth = 420;
constexpr int kZoomHeight = 240;

// The name as the file system spells it, also for names that are not UTF-8.
std::string toPath(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

std::int32_t newSide(const QString& text) {
    const std::int32_t value = dm::strToInt(latin1Text(text));
    if (value < DocumentController::kMinNewSide || value > DocumentController::kMaxNewSide)
        throw dm::Error("The width and height of a new image must be from " +
                        std::to_string(DocumentController::kMinNewSide) + " to " +
                        std::to_string(DocumentController::kMaxNewSide) + " pixels");
    return value;
}

// Qt reads "[*]" in a window title as the place of its modified mark and
// drops it; doubled, it stands for itself.
QString shownInTitle(QString name) {
    return name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

DocumentController::DocumentController(TImageForm& form)
    : form_(form), saveName_(QDir::home().filePath(QStringLiteral("bmp_img"))) {}

void DocumentController::createStartPicture() {
    form_.Image1->setImage(dm::Image(256, 128));
}

bool DocumentController::saveChangesPrompt() {
    if (!form_.ImageModified)
        return true;
    switch (form_.dialogs().askYesNoCancel(&form_, QStringLiteral("File has changed, save?"))) {
    case Dialogs::Answer::Yes:
        // Called directly rather than through the button, so that a failed
        // save stops the caller instead of letting a close discard the picture.
        // A save dialog closed without a name stops the caller too: the user
        // asked to keep the picture and it has not been kept.
        form_.btnBMPSaveClick();
        return !form_.ImageModified;
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return false;
}

void DocumentController::newPicture() {
    if (!saveChangesPrompt())
        return;
    form_.NewBmp->showInFront();
    form_.ImageModified = false;
}

void DocumentController::acceptNewPicture(TNewBmp& dialog) {
    ModuleState& state = form_.state();
    const std::int32_t width = newSide(dialog.edBmpX->text());
    state.Conversion.convWidth = width;
    const std::int32_t height = newSide(dialog.edBmpY->text());
    state.Conversion.convHeight = height;
    state.DocumentPath =
        std::string(dm::trimControls(dialog.edBMPName->text().toStdString())) + ".bmp";
    dm::Image picture(width, height);
    form_.setPanelSize(width, height);
    form_.Image1->setImage(std::move(picture));
    state.Conversion.convWidth = form_.Image1->width();
    state.Conversion.convHeight = form_.Image1->height();
    dialog.hide();
}

void DocumentController::open() {
    const QString initial = openName_.isEmpty() ? QDir::homePath() : openName_;
    const std::optional<QString> chosen =
        form_.dialogs().openFileName(&form_, QStringLiteral("Open BPM Image"), kFilter, initial);
    if (!chosen)
        return;
    openName_ = *chosen;
    if (!saveChangesPrompt())
        return;
    form_.ImageModified = false;
    form_.state().DocumentPath = toPath(*chosen);
    const QFileInfo file(*chosen);
    if (file.suffix().compare(QStringLiteral("bmp"), Qt::CaseInsensitive) != 0)
        throw dm::Error(
            dm::formatMessage("Unknown picture file extension (.%s)", file.suffix().toStdString()));
    dm::Image picture = dm::readBmpFile(toPath(*chosen));
    const int width = picture.width();
    const int height = picture.height();
    form_.Image1->setImage(std::move(picture));
    form_.setWindowTitle(QStringLiteral("DOTMASON Ver 1.6 for BMP images  File: %1 (%2 x %3)")
                             .arg(shownInTitle(file.fileName()))
                             .arg(width)
                             .arg(height));
    form_.setPanelSize(width, height);
}

void DocumentController::save() {
    // Declining to replace a file offers the dialog again, as save dialogs do,
    // rather than ending the save as if it had been made.
    QString name;
    do {
        const std::optional<QString> chosen = form_.dialogs().saveFileName(
            &form_, QStringLiteral("Save BMP Image"), kFilter, saveName_);
        if (!chosen)
            return;
        name = *chosen;
        if (!name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
            name += QStringLiteral(".bmp");
        saveName_ = name;
    } while (
        QFileInfo::exists(name) &&
        !form_.dialogs().askReplace(&form_, QStringLiteral("Save BMP Image"),
                                    QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                        .arg(QDir::toNativeSeparators(name))));
    dm::writeBmpFile(form_.Image1->image(), toPath(name));
    form_.ImageModified = false;
}

void DocumentController::clear() {
    const dm::Image& old = form_.Image1->image();
    form_.Image1->setImage(dm::Image(old.width(), old.height()));
}

void DocumentController::zoom() {
    if (form_.btnZoom->text() == kZoomView) {
        form_.setPanelSize(kZoomWidth, kZoomHeight);
        form_.Image1->setStretch(true);
        form_.btnZoom->setText(QStringLiteral("Normal"));
    } else {
        const ModuleState& state = form_.state();
        form_.setPanelSize(state.PanelNormalWidth, state.PanelNormalHeight);
        form_.Image1->setStretch(false);
        form_.btnZoom->setText(kZoomView);
    }
    form_.btnZoom->setAccessibleName(withoutAccelerator(form_.btnZoom->text()));
}
