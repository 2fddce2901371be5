#pragma once

#include "convert/ByteFormat.h"
#include "convert/Target.h"

#include <QDialog>
#include <QSize>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// A choice of the four byte formats, in the order of dm::kByteFormats.
class FormatChoice {
public:
    static QComboBox* make(QWidget* parent, const char* name);
    static dm::ByteFormat chosen(const QComboBox* box);
    static void choose(QComboBox* box, dm::ByteFormat format);
};

// "Export C Source" (target, name, byte format, 1 bits) or "Export X Bitmap"
// (name and 1 bits): asked before the file name, for a picture of the size
// given, whose size and byte count the dialog shows as the choices change.
class ArrayDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { CSource, Xbm };
    ArrayDialog(Kind kind, QSize picture, QWidget* parent);

    // The target chosen; none for the first entry, a C header in the format.
    std::optional<dm::Target> chosenTarget() const;
    void chooseTarget(std::optional<dm::Target> target);

    QComboBox* cbTarget; // hidden for an X bitmap
    QLineEdit* edArrayName;
    QComboBox* cbFormat; // hidden for an X bitmap, whose order is fixed
    QComboBox* cbOnes;
    QLabel* lblSize;         // "128 x 64 pixels"
    QLabel* lblByteCount;    // "1024 bytes in a C header"
    QCheckBox* chkAllFrames; // "All frames of FILE"; hidden for an X bitmap

    // Names the document's file in "All frames of FILE" (an empty name: the
    // picture came from no file); `why` is empty when the file has `frames`
    // frames to export, else the hint the greyed choice shows.
    void offerFrames(const QString& file, const QString& why, std::size_t frames = 0);

private:
    void targetChosen();
    void showByteCount();

    Kind kind_;
    QSize picture_;
    std::size_t frames_ = 0; // of the document's file, when offered
};

// A choice of which pixels the 1 bits are, in the order of dm::kOnesRules.
QComboBox* makeOnesChoice(QWidget* parent, const char* name);

// "Import Bytes": the size of the picture the bytes make, their format and
// which pixels their 1 bits are.
class ImportBytesDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportBytesDialog(QWidget* parent);

    QLabel* lblBytes; // how many bytes the file holds
    QSpinBox* edWidth;
    QSpinBox* edHeight;
    QComboBox* cbFormat;
    QComboBox* cbOnes;
};
