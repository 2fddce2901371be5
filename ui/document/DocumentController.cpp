#include "ui/document/DocumentController.h"

#include "base/Error.h"
#include "base/IntText.h"
#include "base/Text.h"
#include "picture/Bmp.h"
#include "picture/PictureDecoder.h"
#include "ui/common/ControlText.h"
#include "ui/common/FilePath.h"
#include "ui/conversion/ConversionSize.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/document/PictureView.h"
#include "ui/window/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <string>

namespace {

const QString kFilter = QStringLiteral("Bitmaps (*.bmp)");
// Every format first, so a picture of any kind shows in the list at once.
const QString kOpenFilter =
    QStringLiteral("All pictures (*.bmp *.png *.jpg *.jpeg *.gif *.pbm *.pgm *.ppm "
                   "*.xbm *.tif *.tiff *.webp *.svg);;") +
    kFilter;
const QString kZoomView = QStringLiteral("&ZoomView");
constexpr int kZoomWidth = 420;
constexpr int kZoomHeight = 240;
// Room kept right of and below a picture area that has grown past the client area.
constexpr int kScrollMargin = 8;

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

DocumentController::DocumentController(const DocumentControls& controls, Dialogs& dialogs,
                                       const std::string& startDir, ConversionSize& conversion,
                                       bool& modified)
    : c_(controls), dialogs_(dialogs), startDir_(startDir), conversion_(conversion),
      modified_(modified), saveName_(QStringLiteral("bmp_img")) {}

void DocumentController::createStartPicture() {
    c_.Image1->setImage(dm::Image(256, 128));
    normalPanel_ = c_.Panel1->size();
    emit historyStarts();
}

bool DocumentController::saveChangesPrompt() {
    if (!modified_)
        return true;
    switch (dialogs_.askYesNoCancel(c_.window, QStringLiteral("File has changed, save?"))) {
    case Dialogs::Answer::Yes:
        // Called directly rather than through the button, so that a failed
        // save stops the caller instead of letting a close discard the picture.
        // A save dialog closed without a name stops the caller too: the user
        // asked to keep the picture and it has not been kept.
        save();
        return !modified_;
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
    newPictureDialog_().showInFront();
    modified_ = false;
}

void DocumentController::acceptNewPicture(TNewBmp& dialog) {
    // A good width is taken before the height is read.
    const std::int32_t width = newSide(dialog.edBmpX->text());
    conversion_.setConversionSize(width, conversion_.conversionHeight());
    const std::int32_t height = newSide(dialog.edBmpY->text());
    conversion_.setConversionSize(width, height);
    path_ = std::string(dm::trimControls(dialog.edBMPName->text().toStdString())) + ".bmp";
    opened_ = false;
    dm::Image picture(width, height);
    setPanelSize(width, height);
    c_.Image1->setImage(std::move(picture));
    // The conversion covers what the picture control shows, and the control
    // sits inside the panel's two one-pixel bevels on each side: a new picture
    // W wide converts W - 4 columns (and H - 4 rows), as the listings and
    // display tables made with this program always had it.
    conversion_.setConversionSize(c_.Image1->width(), c_.Image1->height());
    emit historyStarts();
    dialog.hide();
}

QString DocumentController::documentFolder() const {
    const QString document = fromPath(path_);
    if (document.contains(QLatin1Char('/')))
        return QFileInfo(document).absolutePath();
    return fromPath(startDir_);
}

QString DocumentController::inDocumentFolder(const QString& remembered) const {
    const QString folder = documentFolder();
    const QFileInfo file(remembered);
    if (remembered.contains(QLatin1Char('/')) && file.absolutePath() == QDir(folder).absolutePath())
        return remembered;
    return QDir(folder).filePath(file.fileName());
}

void DocumentController::open() {
    const std::optional<QString> chosen = dialogs_.openFileName(
        c_.window, QStringLiteral("Open BPM Image"), kOpenFilter, inDocumentFolder(openName_));
    if (!chosen)
        return;
    openName_ = *chosen;
    if (!saveChangesPrompt())
        return;
    openFile(*chosen);
}

void DocumentController::openDropped(const QString& name) {
    openName_ = name;
    if (!saveChangesPrompt())
        return;
    openFile(name);
}

void DocumentController::openFile(const QString& name) {
    // Read before anything changes: a picture that fails to open leaves the
    // document, its path and the caption as they were, so a conversion after
    // it writes nothing named after the file that failed.
    std::vector<std::string> warnings;
    dm::Image picture = dm::readPictureFile(toPath(name), decoder_, &warnings);
    modified_ = false;
    path_ = toPath(name);
    opened_ = true;
    const QFileInfo file(name);
    const int width = picture.width();
    const int height = picture.height();
    c_.Image1->setImage(std::move(picture));
    captionName_ = file.fileName();
    showCaption();
    setPanelSize(width, height);
    // Saving offers a BMP beside the picture, never the bytes of a BMP under
    // the name of a PNG or JPEG original.
    saveName_ = file.suffix().compare(QStringLiteral("bmp"), Qt::CaseInsensitive) == 0
                    ? name
                    : QDir(file.path()).filePath(file.completeBaseName() + QStringLiteral(".bmp"));
    emit historyStarts();
    for (const std::string& warning : warnings) {
        QString text = QString::fromStdString(dm::errorBoxText(warning));
        text[0] = text[0].toUpper();
        dialogs_.showMessage(c_.window, text);
    }
}

void DocumentController::save() {
    // Declining to replace a file offers the dialog again, as save dialogs do,
    // rather than ending the save as if it had been made.
    QString name;
    do {
        const std::optional<QString> chosen = dialogs_.saveFileName(
            c_.window, QStringLiteral("Save BMP Image"), kFilter, inDocumentFolder(saveName_));
        if (!chosen)
            return;
        name = *chosen;
        if (!name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
            name += QStringLiteral(".bmp");
        saveName_ = name;
    } while (QFileInfo::exists(name) &&
             !dialogs_.askReplace(c_.window, QStringLiteral("Save BMP Image"),
                                  QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                      .arg(QDir::toNativeSeparators(name))));
    dm::writeBmpFile(c_.Image1->image(), toPath(name));
    modified_ = false;
    opened_ = false;
    emit saved();
}

void DocumentController::clear() {
    const dm::Image& old = c_.Image1->image();
    const dm::Rect all{0, 0, old.width(), old.height()};
    c_.Image1->setImage(dm::Image(old.width(), old.height()));
    emit stepFinished(QStringLiteral("Clear"), all);
}

const dm::Image& DocumentController::picture() {
    emit pictureWanted();
    return c_.Image1->image();
}

void DocumentController::replacePicture(dm::Image picture, const QString& stepName) {
    const dm::History::Attachment before = pictureFrame();
    // The panel takes the picture's size as after New; the conversion size is
    // the whole picture's, the size its next conversion and transfer cover.
    conversion_.setConversionSize(picture.width(), picture.height());
    setPanelSize(picture.width(), picture.height());
    c_.Image1->setImage(std::move(picture));
    showCaption();
    modified_ = true;
    emit pictureStepFinished(stepName, before);
}

dm::History::Attachment DocumentController::pictureFrame() const {
    return {c_.Panel1->width(), c_.Panel1->height(), conversion_.conversionWidth(),
            conversion_.conversionHeight()};
}

void DocumentController::restorePictureFrame(const dm::History::Attachment& frame) {
    setPanelSize(frame[0], frame[1]);
    conversion_.setConversionSize(frame[2], frame[3]);
    showCaption();
}

void DocumentController::showCaption() {
    if (captionName_.isEmpty())
        return;
    const dm::Image& picture = c_.Image1->image();
    c_.window->setWindowTitle(QStringLiteral("DOTMASON Ver 1.6 for BMP images  File: %1 (%2 x %3)")
                                  .arg(shownInTitle(captionName_))
                                  .arg(picture.width())
                                  .arg(picture.height()));
}

void DocumentController::zoom() {
    if (c_.btnZoom->text() == kZoomView) {
        setPanelSize(kZoomWidth, kZoomHeight);
        c_.Image1->setStretch(true);
        setCaption(c_.btnZoom, QStringLiteral("Normal"));
    } else {
        setPanelSize(normalPanel_.width(), normalPanel_.height());
        c_.Image1->setStretch(false);
        setCaption(c_.btnZoom, kZoomView);
    }
}

void DocumentController::setPanelSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    c_.Panel1->resize(width, height);
    if (auto* bevel = c_.Panel1->findChild<QFrame*>(QStringLiteral("Panel1Bevel")))
        bevel->setGeometry(1, 1, std::max(width - 2, 0), std::max(height - 2, 0));
    c_.Image1->setGeometry(2, 2, std::max(width - 4, 0), std::max(height - 4, 0));
    const QRect panel = c_.Panel1->geometry();
    const int wide = panel.right() + 1 + kScrollMargin;
    const int tall = panel.bottom() + 1 + kScrollMargin;
    // The room is measured without scroll bars, as the viewport shrinks while
    // they show. A bar along one edge takes its thickness from the other
    // direction, and the client fills exactly what is left, so a bar appears
    // only where something lies beyond the room.
    const int roomWidth = c_.room.width();
    const int roomHeight = c_.room.height();
    const int barHeight = c_.ClientScroll->horizontalScrollBar()->sizeHint().height();
    const int barWidth = c_.ClientScroll->verticalScrollBar()->sizeHint().width();
    bool across = wide > roomWidth;
    bool down = tall > roomHeight - (across ? barHeight : 0);
    across = wide > roomWidth - (down ? barWidth : 0);
    c_.Client->resize(std::max(roomWidth - (down ? barWidth : 0), wide),
                      std::max(roomHeight - (across ? barHeight : 0), tall));
}
