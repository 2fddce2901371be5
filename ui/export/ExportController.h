#pragma once

#include "convert/ByteFormat.h"
#include "convert/ImportSize.h"

#include <QString>

#include <functional>
#include <string>

class Dialogs;
class PictureDocument;
class QStatusBar;
class QWidget;
class SettingsFile;

// What the exports and the import are given: the window they ask over, the
// document (its picture and path; the import replaces the picture through
// it), the settings file, and the status bar for warnings.
struct ExportContext {
    QWidget* window;
    Dialogs& dialogs;
    PictureDocument& document;
    SettingsFile& settings;
    QStatusBar* status;
    // Told the bytes of every export (1 bits as the export's rule made them)
    // and a line saying what was written: the LCD preview shows them.
    std::function<void(const dm::PictureBytes&, const QString&)> exported;
};

// File menu: "Export C Source...", "Export XBM..." and "Import Bytes...".
class ExportController {
public:
    explicit ExportController(ExportContext context);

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

    ExportContext c_;
    QString importName_; // the last file imported, offered again
    struct Converted {
        dm::ByteFormat format = dm::ByteFormat::VerticalPages;
        dm::PictureSize size; // 0 x 0 before the first conversion
    };
    Converted converted_;
};
