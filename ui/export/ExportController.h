#pragma once

#include "convert/ByteFormat.h"
#include "convert/ImportSize.h"
#include "picture/qt/QtPictureDecoder.h"

#include <QObject>
#include <QString>

#include <string>

class ArrayDialog;
class Dialogs;
class PictureDocument;
class QStatusBar;
class QWidget;
class SettingsFile;

// The window the exports and the import ask over, and the status bar for
// their warnings.
struct ExportControls {
    QWidget* window;
    QStatusBar* status;
};

// File menu: "Export C Source...", "Export XBM..." and "Import Bytes...". They
// take the picture and its path from the document (the import replaces the
// picture through it) and keep their choices in the settings file.
class ExportController : public QObject {
    Q_OBJECT
public:
    ExportController(const ExportControls& controls, Dialogs& dialogs, PictureDocument& document,
                     SettingsFile& settings);

    void exportCSource();
    void exportXbm();
    void importBytes();
    // Asks the size and format of the bytes in the file and makes the picture.
    void importFile(const QString& name);
    // A conversion wrote these bytes: their format is offered before any
    // other is known, and their size for bytes that tell none.
    void conversionMade(const dm::PictureBytes& bytes) {
        converted_ = {bytes.format, {bytes.width, bytes.height}};
    }

signals:
    // An export was written: its bytes (1 bits as the export's rule made them)
    // and a line saying what was written.
    void exported(const dm::PictureBytes& bytes, const QString& what);

private:
    // The name, the 1-bit rule and, for C source, the target and format
    // asked for; false on Cancel.
    struct Choice;
    bool askArray(bool source, Choice& choice);
    // The file to write, asked with a replace question for an existing one.
    bool askTarget(const QString& title, const QString& filter, const QString& suffix,
                   const std::string& name, QString& target);
    void remember(const Choice& choice);
    void tellExported(const Choice& choice, dm::ByteFormat format, const QString& file);

    // "All frames of FILE" in the dialog: offered for a picture opened from a
    // file of several frames and unchanged since.
    void offerFrames(ArrayDialog& dialog);
    void exportFrames(const Choice& choice, const QString& target);

    ExportControls c_;
    Dialogs& dialogs_;
    PictureDocument& document_;
    SettingsFile& settings_;
    QtPictureDecoder decoder_; // reads the frames of the document's file
    QString importName_;       // the last file imported, offered again
    struct Converted {
        dm::ByteFormat format = dm::ByteFormat::VerticalPages;
        dm::SizeWxH size; // 0 x 0 before the first conversion
    };
    Converted converted_;
};
