#pragma once

#include "ui/window/Dialogs.h"

// The real questions, asked with Qt's stock boxes and file dialogs.
class QtDialogs : public Dialogs {
public:
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    bool askReplace(QWidget* parent, const QString& title, const QString& text) override;
    void showMessage(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& initial) override;
    std::optional<QString> openDataFileName(QWidget* parent, const QString& title,
                                            const QString& filter, const QString& initial) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                        const QString& filter, const QString& initial) override;
    std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& initial) override;
    bool runDialog(QDialog& dialog) override;
};
