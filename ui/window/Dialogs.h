#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

// Every modal question the program asks goes through this interface, so that
// the window can be driven without anybody at the keyboard. Titles of the
// program's own boxes are the application title ("Dotmason").
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // Confirmation titled "Confirm" with Yes, No and Cancel, Yes the default;
    // Escape or closing the box answers Cancel.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // Confirmation with Yes and No under the given title; Escape answers No.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
    // Whether to replace an existing file: Yes and No, with No the default, so
    // that Enter pressed in haste keeps the file.
    virtual bool askReplace(QWidget* parent, const QString& title, const QString& text) = 0;
    // A plain message with an OK button, for the checks the program makes itself.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // The application error box: error icon, OK, the text as given.
    virtual void showError(QWidget* parent, const QString& text) = 0;

    // File choosers. `initial` is the folder or the file name offered first;
    // nothing is returned when the user cancels.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const QString& filter, const QString& initial) = 0;
    // As openFileName, without the preview of the picture under the cursor:
    // for files that are no pictures.
    virtual std::optional<QString> openDataFileName(QWidget* parent, const QString& title,
                                                    const QString& filter,
                                                    const QString& initial) = 0;
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                                const QString& filter, const QString& initial) = 0;

    // A one-line text question; nothing is returned on Cancel.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& title,
                                             const QString& prompt, const QString& initial) = 0;

    // Runs a dialog of the program's own modally (font, port set-up) and tells
    // whether it was accepted.
    virtual bool runDialog(QDialog& dialog) = 0;
};
