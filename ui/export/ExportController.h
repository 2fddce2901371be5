#pragma once

#include <QString>

#include <string>

class Dialogs;
class DocumentController;
class LcdPreviewWindow;
class PictureView;
class QStatusBar;
class QWidget;
struct ModuleState;

// What the exports and the import are given: the window they ask over, the
// document's picture and path, the settings file, and the status bar for
// warnings. The import replaces the picture through the document.
struct ExportContext {
    QWidget* window;
    Dialogs& dialogs;
    ModuleState& state; // DocumentPath, SetupIni, the last conversion's layout
    PictureView& picture;
    DocumentController& document;
    QStatusBar* status;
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

private:
    // The name and, for C source, the format asked for; false on Cancel.
    struct Choice;
    bool askArray(bool source, Choice& choice);
    // The file to write, asked with a replace question for an existing one.
    bool askTarget(const QString& title, const QString& filter, const QString& suffix,
                   const std::string& name, QString& target);
    void remember(const Choice& choice);

    ExportContext c_;
    QString importName_; // the last file imported, offered again
};
