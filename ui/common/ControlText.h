#pragma once

#include <QString>

#include <string>

class QAbstractButton;
class QLineEdit;

// Text crosses from the controls to the core as 8-bit Latin-1; a character
// outside it becomes "?".
std::string latin1Text(const QString& text);
std::string latin1Text(const QLineEdit* edit);
void setLatin1Text(QLineEdit* edit, const std::string& text);

// A caption as assistive tools should read it: "&&" is a literal ampersand,
// a single "&" only marks the accelerator.
QString withoutAccelerator(QString caption);

// Changes a button's caption, and its accessible name with it.
void setCaption(QAbstractButton* button, const QString& caption);
