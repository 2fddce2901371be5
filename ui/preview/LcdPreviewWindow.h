#pragma once

#include "convert/ByteFormat.h"
#include "picture/Image.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <vector>

class Dialogs;
class ErrorGuard;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "LCD Preview": the bytes of the last conversion read back into pixels and
// drawn as the panel shows them, zoomed, with a pixel grid if asked, in one
// of the panel looks. Shown beside the main window; follows every conversion.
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
    void showInFront();

    // The pixels the bytes make (dark: on) and the picture shown of them.
    const dm::Image& displayPixels() const { return pixels_; }
    const QImage& shownImage() const { return shown_; }

    QSpinBox* edZoom;
    QCheckBox* cbGrid;
    QComboBox* cbLook;
    QPushButton* btnSaveImage;
    QLabel* lblConversion;
    QLabel* imgPreview;

    // "Save Image...": the shown picture as PNG.
    void btnSaveImageClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void decode();
    void render();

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
    QString saveName_;
};
