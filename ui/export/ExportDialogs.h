#pragma once

#include "convert/ByteFormat.h"

#include <QDialog>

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

// "Export C Source" (name and byte format) or "Export X Bitmap" (name only):
// asked before the file name.
class ArrayDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { CSource, Xbm };
    ArrayDialog(Kind kind, QWidget* parent);

    QLineEdit* edArrayName;
    QComboBox* cbFormat; // hidden for an X bitmap, whose order is fixed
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
