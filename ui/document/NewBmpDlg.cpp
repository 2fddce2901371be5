/*
 * Collects a new picture's width, height and name as plain text and hands the whole form to the
 * DocumentController, which reads the edits, makes the picture and hides the form. No text is
 * checked here: a side outside 5 to 4096 makes acceptNewPicture throw before it hides, so the form
 * stays up with what was typed.
 */
#include "ui/document/NewBmpDlg.h"

#include "ui/common/SecondaryWindow.h"
#include "ui/document/DocumentController.h"
#include "ui/window/ErrorGuard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TNewBmp::TNewBmp(DocumentController& document, const ErrorGuard& guard, QWidget* parent)
    : QDialog(parent), document_(document) {
    setObjectName(QStringLiteral("NewBmp"));
    setWindowTitle(QStringLiteral("New Image Size"));
    makeSecondaryWindow(*this);

    auto* grid = new QGridLayout(this);
    // Adds one caption and edit pair to the grid and returns the edit, so that the caller can keep
    // it in the member the document reads later.
    const auto row = [&](int at, const QString& caption, const char* name, const QString& text) {
        auto* label = new QLabel(caption, this);
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(caption);
        label->setBuddy(edit);
        grid->addWidget(label, at, 0);
        grid->addWidget(edit, at, 1);
        return edit;
    };
    edBmpX = row(0, QStringLiteral("Hoizontal X value"), "edBmpX", QStringLiteral("256"));
    edBmpY = row(1, QStringLiteral("Vertical Y value"), "edBmpY", QStringLiteral("128"));
    edBMPName = row(2, QStringLiteral("Name"), "edBMPName", QStringLiteral("bmp_img"));
    grid->addWidget(new QLabel(QStringLiteral("Do not add the extension"), this), 3, 1);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("OK"));
    // Enter in one of the edits presses OK.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("Cancel"));
    grid->addWidget(BitBtn1, 4, 0);
    grid->addWidget(BitBtn2, 4, 1, Qt::AlignRight);

    // acceptNewPicture can throw, and an exception must not unwind through Qt's signal delivery,
    // so the clicks are connected through the guard.
    guard.connect(BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
    guard.connect(BitBtn2, &QPushButton::clicked, [this] { BitBtn2Click(); });
    // Escape closes the dialog like Cancel (QDialog::reject hides it).
    setFixedSize(sizeHint());
}

void TNewBmp::BitBtn1Click() {
    document_.acceptNewPicture(*this);
}

void TNewBmp::BitBtn2Click() {
    hide();
}

// show() does nothing to a form that is already visible; raise() and activateWindow() bring that
// one forward and ask for the keyboard focus.
void TNewBmp::showInFront() {
    show();
    raise();
    activateWindow();
}
