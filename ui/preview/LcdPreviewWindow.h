#pragma once

#include "convert/ByteFormat.h"
#include "picture/Image.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

class Dialogs;
namespace dm {
class ProfileFile;
}
class ErrorGuard;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

// "LCD Preview": the bytes of the last conversion (or export) read back into
// pixels and drawn as the panel shows them, 1 bits on, zoomed, with a pixel
// grid if asked, in one of the panel looks. Shown beside the main window;
// follows every conversion and export.
class LcdPreviewWindow : public QDialog {
    Q_OBJECT
public:
    // `inPictureFolder` gives the name to offer for saving, from the one
    // last chosen, in the folder of the current picture.
    LcdPreviewWindow(Dialogs& dialogs, const ErrorGuard& guard,
                     std::function<QString(const QString&)> inPictureFolder, QWidget* parent);

    // A conversion wrote these bytes for a width x height picture.
    void conversionMade(std::vector<std::uint8_t> bytes, std::int32_t width, std::int32_t height,
                        dm::ByteFormat format);
    // An export wrote these bytes; `what` says which file and which 1-bit
    // rule. The preview shows them, the 1 bits on, as the panel would.
    void exportMade(const dm::PictureBytes& bytes, const QString& what);
    void showInFront();

    // The pixels the bytes make (dark: on) and the picture shown of them.
    const dm::Image& displayPixels() const { return pixels_; }
    const QImage& shownImage() const { return shown_; }

    // "Save Image...": the shown picture as PNG.
    void btnSaveImageClick();

    // Takes the zoom and look of the file's "Preview" section, if it has one.
    void load(const dm::ProfileFile& file);
    // Writes them at the close, when the file had them or they were changed;
    // otherwise the file stays without the section.
    void save(dm::ProfileFile& file) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Known by these object names.
    QSpinBox* edZoom;
    QCheckBox* cbGrid;
    QComboBox* cbLook;
    QPushButton* btnSaveImage;
    QLabel* lblConversion;
    QLabel* imgPreview;

    static constexpr int kBezel = 14; // around the glass
    static constexpr int kLeastWidth = 420, kLeastHeight = 240;

    void take(std::vector<std::uint8_t> bytes, std::int32_t width, std::int32_t height,
              dm::ByteFormat format, const QString& origin);
    void decode();
    void render();
    void fitToPreview();

    Dialogs& dialogs_;
    std::function<QString(const QString&)> inPictureFolder_;
    std::vector<std::uint8_t> bytes_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    dm::ByteFormat format_ = dm::ByteFormat::VerticalPages;
    bool decoded_ = true; // pixels_ holds what bytes_ make
    dm::Image pixels_;
    QImage shown_;
    QString conversion_; // what the last conversion made, for lblConversion
    QString origin_;     // empty for a conversion, the export's line for an export
    QString saveName_;
    QScrollArea* scroll_;
    bool used_ = false; // the zoom or the look was chosen, here or in the file
};
