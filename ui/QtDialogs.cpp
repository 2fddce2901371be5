/*
 * Puts questions, messages and file prompts on screen as modal Qt boxes and turns Qt's replies
 * into plain results: an Answer, a bool or an optional string. Each call blocks in a nested event
 * loop until the user is done, so timers and other events still run meanwhile. A dismissed prompt
 * comes back as Cancel, false or an empty optional, which callers have to handle as a normal
 * outcome.
 */
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // Esc and closing the window count as the escape button, so they arrive here as Cancel and
    // leave through the default branch.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Esc or closing the window gives No, while Enter presses the default Yes.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void QtDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> QtDialogs::openFileName(QWidget* parent, const QString& title,
                                               const QString& filter, const QString& initial) {
    const QString name = QFileDialog::getOpenFileName(parent, title, initial, filter);
    // Qt reports a cancelled file dialog as a null string, so emptiness is the sign of Cancel.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const QString& title,
                                               const QString& filter, const QString& initial) {
    // The program asks about replacing a file itself, after it has settled the
    // final name (the extension may still be added).
    const QString name = QFileDialog::getSaveFileName(parent, title, initial, filter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> QtDialogs::inputText(QWidget* parent, const QString& title,
                                            const QString& prompt, const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, initial, &ok);
    // Emptiness can't stand for Cancel here: OK on an empty field is an answer and returns an
    // empty string, and only the flag tells the two apart.
    if (!ok)
        return std::nullopt;
    return text;
}

bool QtDialogs::runDialog(QDialog& dialog) {
    // The dialog stays the caller's object, so its fields can still be read after it closes.
    return dialog.exec() == QDialog::Accepted;
}
