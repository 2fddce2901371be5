#pragma once

#include "picture/Image.h"
#include "settings/PrepareSetup.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class PreviewView;

// "Prepare for Display": the choices that make the current picture ready for
// a display, with the result shown at 1:1 and 2x as they change.
class PrepareDialog : public QDialog {
public:
    PrepareDialog(const dm::Image& picture, const dm::PrepareSetup& setup,
                  QWidget* parent = nullptr);

    // The choices as the controls show them.
    dm::PrepareSetup setup() const;
    // The picture prepared with those choices.
    dm::Image result() const;
    // Shows the result of the current choices now rather than at the next turn
    // of the event loop.
    void refreshPreview();

private:
    // Known by these object names.
    QComboBox* cbSize; // the displays, then "Custom" and "Keep"
    QSpinBox* edWidth; // the Custom size
    QSpinBox* edHeight;
    QComboBox* cbFit;    // in the order of dm::prepare::kFits
    QComboBox* cbRotate; // in the order of dm::prepare::kRotations
    QCheckBox* cbFlipH;
    QCheckBox* cbFlipV;
    QSlider* tbThreshold;
    QSpinBox* edThreshold;
    QCheckBox* cbAuto;
    QComboBox* cbDither; // in the order of dm::prepare::kDithers
    QCheckBox* cbInvert;
    QLabel* lblResult; // the result's size, and the automatic threshold when chosen
    PreviewView* pvActual;
    PreviewView* pvDouble;

    void createControls();
    void showSetup(const dm::PrepareSetup& setup);
    void changed();

    const dm::Image& picture_;
    int manualThreshold_ = 128; // the threshold typed, kept while Auto shows its own
    QTimer refresh_;
};
