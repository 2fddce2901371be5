#pragma once

#include "editor/Canvas.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

// Chooses the text font: face, height in pixels, style, effects (colour,
// underline, strike-out), with OK, Cancel and Apply. Apply hands the choice
// shown over without closing the dialog.
class TextFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextFontDialog(QWidget* parent = nullptr);

    void setChoice(const dm::Font& font);
    dm::Font choice() const;

    QPushButton* applyButton() const { return apply_; }

signals:
    void applied();

private:
    void showPreview();

    dm::Font base_;
    bool faceChanged_ = false;
    QFontComboBox* face_;
    QSpinBox* height_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QCheckBox* underline_;
    QCheckBox* strikeOut_;
    QComboBox* color_;
    QLabel* preview_;
    QPushButton* apply_;
};
