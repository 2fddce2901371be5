/*
 * Carries text between the controls and the core's Latin-1 strings, with UTF-8 as the step
 * between, and keeps a button's accessible name in step with its caption.
 */
#include "ui/common/ControlText.h"

#include "base/Text.h"

#include <QAbstractButton>
#include <QLineEdit>

std::string latin1Text(const QString& text) {
    return dm::utf8ToLatin1(text.toStdString());
}

std::string latin1Text(const QLineEdit* edit) {
    return latin1Text(edit->text());
}

void setLatin1Text(QLineEdit* edit, const std::string& text) {
    edit->setText(QString::fromStdString(dm::latin1ToUtf8(text)));
}

QString withoutAccelerator(QString caption) {
    // Doubled ampersands are parked as \x01 while the single ones go: "R&&D &x" becomes "R&D x".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

void setCaption(QAbstractButton* button, const QString& caption) {
    button->setText(caption);
    button->setAccessibleName(withoutAccelerator(caption));
}
