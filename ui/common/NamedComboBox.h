#pragma once

#include <QComboBox>

// A drop-down that assistive tools know by its accessible name (the caption
// of its label), as they know the other controls. Qt on this system would
// give them its current value as its name.
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NamedComboBox(QWidget* parent = nullptr);
};
