#pragma once

#include <QDialog>

class DocumentController;
class ErrorGuard;
class QLineEdit;
class QPushButton;

// "New Image Size": the size and name of a new blank picture. Shown without
// blocking the main window; its texts persist between showings.
class TNewBmp : public QDialog {
    Q_OBJECT
public:
    // OK hands the dialog to the document, which makes the picture.
    TNewBmp(DocumentController& document, const ErrorGuard& guard, QWidget* parent);

    QLineEdit* edBmpX;
    QLineEdit* edBmpY;
    QLineEdit* edBMPName;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();
    void BitBtn2Click();
    // Shows the dialog, or brings it to the front when it is already shown.
    void showInFront();

private:
    DocumentController& document_;
};
