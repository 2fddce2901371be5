#include "ui/export/ExportController.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/ByteSource.h"
#include "convert/CSource.h"
#include "convert/ImportSize.h"
#include "settings/ExportSetup.h"
#include "ui/common/ChoiceBox.h"
#include "ui/common/ControlText.h"
#include "ui/common/FilePath.h"
#include "ui/common/FileToWrite.h"
#include "ui/document/PictureDocument.h"
#include "ui/export/ExportDialogs.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ErrorGuard.h"
#include "ui/window/SettingsFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>

namespace {

constexpr int kWarningMilliseconds = 15000;

QFileInfo documentFile(const PictureDocument& document) {
    return QFileInfo(fromPath(document.path()));
}

} // namespace

struct ExportController::Choice {
    std::string name;
    dm::ByteFormat format;
};

ExportController::ExportController(ExportContext context) : c_(context) {}

bool ExportController::askArray(bool source, Choice& choice) {
    const QFileInfo document = documentFile(c_.document);
    const dm::ByteFormat layoutFormat = converted_.format;
    dm::ExportSetup setup;
    setup.format = layoutFormat;
    if (const dm::ProfileFile* file = c_.settings.file())
        setup = dm::readExportSetup(*file, layoutFormat).value_or(setup);
    ArrayDialog dialog(source ? ArrayDialog::Kind::CSource : ArrayDialog::Kind::Xbm, c_.window);
    setLatin1Text(dialog.edArrayName, setup.nameFor(latin1Text(document.fileName()),
                                                    latin1Text(document.completeBaseName())));
    FormatChoice::choose(dialog.cbFormat, setup.format);
    // A name that cannot be used is explained and asked again, as typed.
    for (;;) {
        if (!c_.dialogs.runDialog(dialog))
            return false;
        choice.name = latin1Text(dialog.edArrayName);
        choice.format = FormatChoice::chosen(dialog.cbFormat);
        try {
            dm::checkArrayName(choice.name);
            return true;
        } catch (const dm::Error& e) {
            c_.dialogs.showError(c_.window, errorBoxQText(e.what()));
        }
    }
}

bool ExportController::askTarget(const QString& title, const QString& filter, const QString& suffix,
                                 const std::string& name, QString& target) {
    target =
        QDir(documentFile(c_.document).absolutePath()).filePath(QString::fromLatin1(name) + suffix);
    return askFileToWrite(c_.dialogs, c_.window, title, filter, suffix, target);
}

void ExportController::remember(const Choice& choice) {
    dm::ProfileFile* file = c_.settings.file();
    if (file == nullptr)
        return;
    dm::writeExportSetup(
        *file, {choice.format, choice.name, latin1Text(documentFile(c_.document).fileName())});
}

void ExportController::exportCSource() {
    Choice choice;
    QString target;
    if (!askArray(true, choice) ||
        !askTarget(QStringLiteral("Export C Source"), QStringLiteral("C headers (*.h)"),
                   QStringLiteral(".h"), choice.name, target))
        return;
    dm::writeCHeader(toPath(target), c_.document.picture(), choice.format,
                     {choice.name, latin1Text(documentFile(c_.document).fileName())});
    remember(choice);
}

void ExportController::exportXbm() {
    Choice choice;
    QString target;
    if (!askArray(false, choice) ||
        !askTarget(QStringLiteral("Export X Bitmap"), QStringLiteral("X bitmaps (*.xbm)"),
                   QStringLiteral(".xbm"), choice.name, target))
        return;
    dm::writeXbm(toPath(target), c_.document.picture(),
                 {choice.name, latin1Text(documentFile(c_.document).fileName())});
    // The hidden format choice held the C format as it was: it stays.
    remember(choice);
}

void ExportController::importBytes() {
    const QString initial =
        importName_.isEmpty() ? documentFile(c_.document).absolutePath() : importName_;
    const std::optional<QString> chosen = c_.dialogs.openDataFileName(
        c_.window, QStringLiteral("Import Bytes"),
        QStringLiteral("Byte arrays (*.h *.c *.cpp *.hpp *.ino *.xbm *.eep *.bin);;All files (*)"),
        initial);
    if (chosen)
        importFile(*chosen);
}

void ExportController::importFile(const QString& name) {
    importName_ = name;
    const dm::ByteFile file = dm::readByteFile(toPath(name));

    ImportBytesDialog dialog(c_.window);
    dialog.lblBytes->setText(QStringLiteral("%1 holds %2 bytes.")
                                 .arg(QFileInfo(name).fileName())
                                 .arg(file.bytes.size()));
    const dm::ByteFormat offered = file.hints.format.value_or(converted_.format);
    dm::PictureSize size{file.hints.width, file.hints.height};
    if (size.width == 0 || size.height == 0) {
        // Bytes without a size of their own: most likely the last conversion's.
        size = dm::proposedImportSize(static_cast<std::int64_t>(file.bytes.size()), offered,
                                      converted_.size, c_.document.picture().width());
    }
    dialog.edWidth->setValue(size.width);
    dialog.edHeight->setValue(size.height);
    FormatChoice::choose(dialog.cbFormat, offered);
    choicebox::choose(dialog.cbOnes, dm::kOnesRules, file.hints.ones.value_or(dm::OnesRule::Dark));
    // Values that do not fit the bytes are explained and asked again, as typed.
    for (;;) {
        if (!c_.dialogs.runDialog(dialog))
            return;
        try {
            dm::ImportedPicture imported =
                dm::pictureFromByteFile(file, dialog.edWidth->value(), dialog.edHeight->value(),
                                        FormatChoice::chosen(dialog.cbFormat),
                                        choicebox::chosen(dialog.cbOnes, dm::kOnesRules));
            c_.document.replacePicture(std::move(imported.picture), QStringLiteral("Import"));
            if (!imported.warning.empty())
                c_.status->showMessage(QString::fromLatin1(imported.warning), kWarningMilliseconds);
            return;
        } catch (const dm::Error& e) {
            c_.dialogs.showError(c_.window, errorBoxQText(e.what()));
        }
    }
}
