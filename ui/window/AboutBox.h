#pragma once

#include <QDialog>

class QPushButton;

// The About box: shown without blocking the main window; "OK" hides it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QPushButton* OKButton;

    void OKButtonClick();
    // Shows the box, or brings it to the front when it is already shown.
    void showInFront();
};
