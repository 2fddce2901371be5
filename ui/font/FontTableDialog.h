#pragma once

#include "font/Families.h"
#include "font/FontTable.h"
#include "settings/FontSetup.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>

class Dialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Font to Table": a font file or an installed family at a size, the
// characters, the rendering and the layout, with the glyph sheet and a sample
// line drawn from the table as they change. "Export C Source..." writes the
// header; "Put in Picture" closes the dialog accepted, with the sheet as its result.
class FontTableDialog : public QDialog {
public:
    FontTableDialog(const dm::FontSetup& setup, Dialogs& dialogs, std::string folder,
                    QWidget* parent = nullptr);
    ~FontTableDialog() override;

    // The choices as the controls show them.
    dm::FontSetup setup() const;
    // The glyph sheet of the current choices; empty when they make no table.
    const dm::Image& sheet() const { return sheet_; }
    // A header was written.
    bool exported() const { return exported_; }
    // Shows the table of the current choices now rather than at the next turn
    // of the event loop.
    void refreshPreview();

    void exportClick();
    void putClick();

    QRadioButton* rbFile;
    QLineEdit* edFontFile;
    QPushButton* btnBrowse;
    QRadioButton* rbFamily;
    QComboBox* cbFamily;
    QComboBox* cbStyle;
    QSpinBox* edFace;
    QComboBox* cbUnit; // pixels, points
    QSpinBox* edSize;
    QSpinBox* edDpi;
    QLineEdit* edChars;
    QPushButton* btnAscii;
    QPushButton* btnLatin1;
    QPushButton* btnFromText;
    QComboBox* cbMissing;   // in the order of dm::font::kMissingChoices
    QComboBox* cbRendering; // 1-bit, smoothed
    QSpinBox* edCoverage;
    QComboBox* cbTable;   // in the order of dm::font::kTableKinds
    QComboBox* cbFormat;  // in the order of dm::kByteFormats
    QCheckBox* cbOwnCell; // cells of the size below rather than the font's own
    QSpinBox* edCellWidth;
    QSpinBox* edCellHeight;
    QLineEdit* edArrayName;
    QComboBox* cbZoom; // 1x, 2x, 4x
    QLabel* pvSheet;
    QLineEdit* edSample;
    QLabel* pvSample;
    QLabel* lblWarnings;
    QPushButton* btnExport;
    QPushButton* btnPut;

private:
    void createControls();
    void showSetup(const dm::FontSetup& setup);
    void changed();
    void unitChanged();
    void familyChanged();
    void browseClick();
    void fromTextClick();
    dm::font::Font& currentFont(const dm::FontSetup& setup);
    std::string tableName() const;

    Dialogs& dialogs_;
    std::string folder_;
    QTimer refresh_;
    std::unique_ptr<dm::font::Families> families_; // made on first use: fontconfig reads its caches
    std::optional<dm::font::Font> font_;
    std::string fontKey_; // the file and face font_ was opened from
    std::optional<dm::font::MadeTable> made_;
    dm::Image sheet_;
    int pixels_ = dm::font::kDefaultPixels; // the size of the unit not shown
    int points_ = 12;
    bool exported_ = false;
};
