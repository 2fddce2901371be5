/*
 * Runs the exports of the picture to C source, MicroPython module, raw bytes or X bitmap, and the
 * import of byte arrays back into a picture. An export asks for the array's name and layout, then
 * for the file, writes it, remembers the choices in the settings and announces the bytes with a
 * signal; giving up in either dialog ends it before anything is written. An import reads the file
 * first, proposes a format and size, and replaces the document's picture once the values fit. Bad
 * entries bring the same dialog back, while errors from reading or writing the files themselves
 * are left to the caller.
 */
#include "ui/export/ExportController.h"

#include "base/Error.h"
#include "base/Text.h"
#include "convert/BundleHeader.h"
#include "convert/ByteSource.h"
#include "convert/CSource.h"
#include "convert/ImportSize.h"
#include "convert/PythonModule.h"
#include "settings/ExportSetup.h"
#include "ui/common/ChoiceBox.h"
#include "ui/common/ControlText.h"
#include "ui/common/FilePath.h"
#include "ui/common/FileToWrite.h"
#include "ui/common/SettingsFile.h"
#include "ui/document/PictureDocument.h"
#include "ui/export/ExportDialogs.h"
#include "ui/window/Dialogs.h"
#include "ui/window/ErrorGuard.h"

#include <QCheckBox>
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

// What the array dialog was left with, passed from step to step of one export. The format has no
// default, so it must not be read before askArray has returned true. An empty target means that no
// particular one was picked, and the export message then names none.
struct ExportController::Choice {
    std::string name;
    dm::ByteFormat format;
    std::optional<dm::Target> target;
    dm::OnesRule ones = dm::OnesRule::Dark;
    bool allFrames = false;

    // Derived from the target each time, so the two cannot disagree.
    dm::FileKind file() const { return dm::fileOf(target); }
};

namespace {

// The file dialog's title, filter and suffix for what a target writes.
struct FileAsked {
    QString filter;
    QString suffix;
};
FileAsked fileAsked(dm::FileKind file) {
    switch (file) {
    case dm::FileKind::PythonModule:
        return {QStringLiteral("MicroPython modules (*.py)"), QStringLiteral(".py")};
    case dm::FileKind::RawBytes:
        return {QStringLiteral("Raw bytes (*.bin)"), QStringLiteral(".bin")};
    // Leaves the switch for the return below it, which also gives the function a result after the
    // switch.
    case dm::FileKind::CHeader:
        break;
    }
    return {QStringLiteral("C headers (*.h)"), QStringLiteral(".h")};
}

} // namespace

ExportController::ExportController(const ExportControls& controls, Dialogs& dialogs,
                                   PictureDocument& document, SettingsFile& settings)
    : c_(controls), dialogs_(dialogs), document_(document), settings_(settings) {}

// Shows the array dialog until its entries can be used or the user gives up. True means that
// choice is complete and checked; after false it may hold entries that were refused, so callers
// must drop it.
bool ExportController::askArray(bool source, Choice& choice) {
    const QFileInfo document = documentFile(document_);
    const dm::ByteFormat layoutFormat = converted_.format;
    dm::ExportSetup setup;
    setup.format = layoutFormat;
    // Three sources in falling order: the setup saved in the settings, the defaults of an
    // ExportSetup with the last conversion's format when nothing can be read, and the same
    // defaults when there is no settings file.
    if (const dm::ProfileFile* file = settings_.file())
        setup = dm::readExportSetup(*file, layoutFormat).value_or(setup);
    const dm::Image& picture = document_.picture();
    ArrayDialog dialog(source ? ArrayDialog::Kind::CSource : ArrayDialog::Kind::Xbm,
                       QSize(picture.width(), picture.height()), c_.window);
    // The name depends on the document's file, so the setup is given both the full file name and
    // the one without its last suffix: logo.bmp and logo.
    setLatin1Text(dialog.edArrayName, setup.nameFor(latin1Text(document.fileName()),
                                                    latin1Text(document.completeBaseName())));
    dialog.chooseTarget(setup.target);
    FormatChoice::choose(dialog.cbFormat, setup.format);
    choicebox::choose(dialog.cbOnes, dm::kOnesRules, setup.ones);
    if (source)
        offerFrames(dialog);
    // A name that cannot be used is explained and asked again, as typed.
    for (;;) {
        if (!dialogs_.runDialog(dialog))
            return false;
        choice.name = latin1Text(dialog.edArrayName);
        choice.format = FormatChoice::chosen(dialog.cbFormat);
        choice.target = dialog.chosenTarget();
        choice.ones = choicebox::chosen(dialog.cbOnes, dm::kOnesRules);
        // A disabled check box can still be checked, so being enabled is tested as well.
        choice.allFrames = dialog.chkAllFrames->isEnabled() && dialog.chkAllFrames->isChecked();
        try {
            // The refusals below are thrown as the same error type that the name check uses, so
            // one handler shows them all and the loop asks again.
            if (choice.allFrames && choice.file() == dm::FileKind::RawBytes)
                throw dm::Error("All frames go into one C header or MicroPython module: raw "
                                "bytes hold one picture");
            const bool python = choice.file() == dm::FileKind::PythonModule;
            dm::checkNameIn(choice.name, python);
            // The format is tested for Python alone, since the module's bytes are meant for
            // framebuf and a layout without a mode there could not be shown by it.
            if (python && !dm::frameBufferMode(choice.format))
                throw dm::Error("MicroPython's framebuf has no mode for " +
                                std::string(dm::formatCaption(choice.format)) +
                                ": choose another format");
            return true;
        } catch (const dm::Error& e) {
            dialogs_.showError(c_.window, errorBoxQText(e.what()));
        }
    }
}

// Tells the dialog whether all frames can be exported, and if not, why. The dialog gets an empty
// reason and the frame count when the file holds two or more frames; otherwise it gets a sentence
// for the user.
void ExportController::offerFrames(ArrayDialog& dialog) {
    const QFileInfo file = documentFile(document_);
    const std::string& path = document_.path();
    if (path.empty() || !file.isAbsolute()) {
        dialog.offerFrames(QString(), QStringLiteral("The picture was not opened from a file"));
        return;
    }
    const QString name = file.fileName();
    // The frames are read again from the file on export, not from the document, so edits made
    // since opening would be missing from the result.
    if (!document_.asOpened()) {
        dialog.offerFrames(name, QStringLiteral("The picture has changed since %1 was opened: "
                                                "open it again to export its frames")
                                     .arg(name));
        return;
    }
    std::size_t frames = 0;
    try {
        // An unreadable file must not stop the export of the single picture, so the error becomes
        // the reason shown beside the frames choice.
        frames = dm::pictureFrameCount(path, decoder_);
    } catch (const dm::Error& e) {
        dialog.offerFrames(name, errorBoxQText(e.what()));
        return;
    }
    dialog.offerFrames(name,
                       frames > 1 ? QString()
                                  : QStringLiteral("%1 holds one picture, no frames past "
                                                   "the first")
                                        .arg(name),
                       frames);
}

// Writes the frames of the document's file into one header or module, decoding them again and
// adding each as it is delivered. Raw bytes were already refused by askArray.
void ExportController::exportFrames(const Choice& choice, const QString& target) {
    const QFileInfo file = documentFile(document_);
    const std::string base =
        dm::bundlePartName(document_.path(), choice.file() == dm::FileKind::PythonModule);
    const std::string label = latin1Text(file.fileName());
    dm::BundleHeader header(toPath(target), choice.name,
                            {choice.format,
                             {choice.ones, dm::declarationOf(choice.target)},
                             choice.file() == dm::FileKind::PythonModule});
    std::size_t index = 0;
    dm::readPictureFrames(document_.path(), decoder_, [&](dm::PictureDecoder::Frame& frame) {
        // Counting starts at 0: with a base of walk and a file walk.gif, the first frame is named
        // walk_0 and labelled "walk.gif frame 0", the second walk_1.
        const std::string n = std::to_string(index++);
        header.add(frame.picture, base + "_" + n, label + " frame " + n, frame.delayMs);
    });
    // Reached only when reading and adding went through; an error on the way leaves by exception
    // and skips it.
    header.finish();
}

// Proposes a file beside the document's own, named after the array: logo with .h gives logo.h in
// that folder. The target carries the proposal into the question, and callers go on only if the
// result is true.
bool ExportController::askTarget(const QString& title, const QString& filter, const QString& suffix,
                                 const std::string& name, QString& target) {
    target =
        QDir(documentFile(document_).absolutePath()).filePath(QString::fromLatin1(name) + suffix);
    return askFileToWrite(dialogs_, c_.window, title, filter, suffix, target);
}

// Saves the choices as the next export's proposals. Without a settings file it does nothing, as
// the export itself is already done. It runs after the write, so an export that fails by exception
// leaves the saved setup as it was.
void ExportController::remember(const Choice& choice) {
    dm::ProfileFile* file = settings_.file();
    if (file == nullptr)
        return;
    dm::writeExportSetup(*file, {choice.format, choice.name,
                                 latin1Text(documentFile(document_).fileName()), choice.target,
                                 choice.ones});
}

// Announces the export with the picture's bytes and a line of text. The format is a separate
// argument because an X bitmap's bytes do not follow choice.format. After an export of all frames
// the bytes are still those of the document's one picture.
void ExportController::tellExported(const Choice& choice, dm::ByteFormat format,
                                    const QString& file) {
    const dm::Image& picture = document_.picture();
    // The target's word is passed with its length, so it need not end in a null character.
    const QString target = choice.target
                               ? QStringLiteral(" for %1").arg(QString::fromLatin1(
                                     dm::targetName(*choice.target).word.data(),
                                     qsizetype(dm::targetName(*choice.target).word.size())))
                               : QString();
    emit exported(
        {dm::pictureBytes(picture, format, choice.ones), format, picture.width(), picture.height()},
        QStringLiteral("Last export, %1%2, %3")
            .arg(QFileInfo(file).fileName(), target,
                 QString::fromStdString(dm::onesPhrase(choice.ones))));
}

void ExportController::exportCSource() {
    Choice choice;
    QString target;
    if (!askArray(true, choice))
        return;
    const FileAsked asked = fileAsked(choice.file());
    if (!askTarget(QStringLiteral("Export C Source"), asked.filter, asked.suffix, choice.name,
                   target))
        return;
    const dm::Image& picture = document_.picture();
    const dm::ArrayTexts texts{choice.name, latin1Text(documentFile(document_).fileName())};
    // The frames take their own path through the file on disk, but end with the same two steps as
    // a single picture, so the next proposals and the message stay in line.
    if (choice.allFrames) {
        exportFrames(choice, target);
        remember(choice);
        tellExported(choice, choice.format, target);
        return;
    }
    switch (choice.file()) {
    case dm::FileKind::CHeader:
        dm::writeCHeader(toPath(target), picture, choice.format, texts,
                         {choice.ones, dm::declarationOf(choice.target)});
        break;
    case dm::FileKind::PythonModule:
        dm::writePythonModule(toPath(target), picture, choice.format, texts, choice.ones);
        break;
    case dm::FileKind::RawBytes:
        dm::writeRawBytes(toPath(target), picture, choice.format, choice.ones);
        break;
    }
    remember(choice);
    tellExported(choice, choice.format, target);
}

// The file is asked for only after the array dialog was accepted, because the proposed file name
// is built from the array's name.
void ExportController::exportXbm() {
    Choice choice;
    QString target;
    if (!askArray(false, choice) ||
        !askTarget(QStringLiteral("Export X Bitmap"), QStringLiteral("X bitmaps (*.xbm)"),
                   QStringLiteral(".xbm"), choice.name, target))
        return;
    dm::writeXbm(toPath(target), document_.picture(),
                 {choice.name, latin1Text(documentFile(document_).fileName())}, choice.ones);
    // The hidden choices held the C export's target and format as they were: they stay.
    remember(choice);
    // X bitmaps store rows with the leftmost pixel in the lowest bit, whatever format the choice
    // holds, so that layout is named here.
    tellExported(choice, dm::ByteFormat::HorizontalLsb, target);
}

// Starts the file question at the last file imported, or in the document's folder when there was
// none.
void ExportController::importBytes() {
    const QString initial =
        importName_.isEmpty() ? documentFile(document_).absolutePath() : importName_;
    const std::optional<QString> chosen = dialogs_.openDataFileName(
        c_.window, QStringLiteral("Import Bytes"),
        QStringLiteral("Byte arrays (*.h *.c *.cpp *.hpp *.ino *.xbm *.eep *.bin);;All files (*)"),
        initial);
    if (chosen)
        importFile(*chosen);
}

void ExportController::importFile(const QString& name) {
    // Kept before the file is read, so the next import starts here even if this one fails or is
    // cancelled.
    importName_ = name;
    const dm::ByteFile file = dm::readByteFile(toPath(name));

    ImportBytesDialog dialog(c_.window);
    dialog.lblBytes->setText(QStringLiteral("%1 holds %2 bytes.")
                                 .arg(QFileInfo(name).fileName())
                                 .arg(file.bytes.size()));
    // What the file says about itself comes first; the last conversion's format stands in when it
    // says nothing.
    const dm::ByteFormat offered = file.hints.format.value_or(converted_.format);
    dm::SizeWxH size{file.hints.width, file.hints.height};
    // A size counts only as a whole: hints of 128 by 0 are dropped, and both sides are proposed
    // anew from the byte count, the format, the last conversion's size and the picture's width.
    if (size.width == 0 || size.height == 0) {
        // Bytes without a size of their own: most likely the last conversion's.
        size = dm::proposedImportSize(static_cast<std::int64_t>(file.bytes.size()), offered,
                                      converted_.size, document_.picture().width());
    }
    dialog.edWidth->setValue(size.width);
    dialog.edHeight->setValue(size.height);
    FormatChoice::choose(dialog.cbFormat, offered);
    choicebox::choose(dialog.cbOnes, dm::kOnesRules, file.hints.ones.value_or(dm::OnesRule::Dark));
    // Values that do not fit the bytes are explained and asked again, as typed.
    for (;;) {
        // Cancelling leaves the document's picture untouched, since it is replaced only after the
        // bytes were turned into a new one.
        if (!dialogs_.runDialog(dialog))
            return;
        try {
            dm::ImportedPicture imported =
                dm::pictureFromByteFile(file, dialog.edWidth->value(), dialog.edHeight->value(),
                                        FormatChoice::chosen(dialog.cbFormat),
                                        choicebox::chosen(dialog.cbOnes, dm::kOnesRules));
            // The new picture is moved out of the result, but the warning stays in it and can
            // still be read below.
            document_.replacePicture(std::move(imported.picture), QStringLiteral("Import"));
            if (!imported.warning.empty())
                c_.status->showMessage(QString::fromLatin1(imported.warning), kWarningMilliseconds);
            return;
        } catch (const dm::Error& e) {
            dialogs_.showError(c_.window, errorBoxQText(e.what()));
        }
    }
}
