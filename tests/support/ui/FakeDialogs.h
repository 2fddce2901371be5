#pragma once

#include "ui/window/Dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

// Lets failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Answers every question from queues filled by the test and records what was
// asked. A question nobody prepared an answer for fails the test and is
// answered as Cancel would be, so no test ever waits on a dialog.
class FakeDialogs : public Dialogs {
public:
    std::deque<Answer> yesNoCancel;
    std::deque<bool> yesNo;
    std::deque<std::optional<QString>> openNames;
    std::deque<std::optional<QString>> saveNames;
    std::deque<std::optional<QString>> texts;
    // Runs in place of a modal dialog of the program's own; returns accepted.
    std::deque<std::function<bool(QDialog&)>> dialogRuns;

    QStringList asked;    // texts of the confirmations, in order
    QStringList messages; // plain messages
    QStringList errors;   // error box texts
    QStringList fileTitles;
    QStringList fileInitials;
    QStringList fileFilters;
    QStringList inputs; // caption, prompt and default of each input box

    Answer askYesNoCancel(QWidget*, const QString& text) override {
        asked << text;
        return next(yesNoCancel, Answer::Cancel, text);
    }
    bool askYesNo(QWidget*, const QString&, const QString& text) override {
        asked << text;
        return next(yesNo, false, text);
    }
    // Answered from `yesNo` too.
    bool askReplace(QWidget*, const QString&, const QString& text) override {
        asked << text;
        return next(yesNo, false, text);
    }
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void showError(QWidget*, const QString& text) override { errors << text; }
    std::optional<QString> openFileName(QWidget*, const QString& title, const QString& filter,
                                        const QString& initial) override {
        fileTitles << title;
        fileFilters << filter;
        fileInitials << initial;
        return next(openNames, std::optional<QString>{}, title);
    }
    // Answered from `openNames` too.
    std::optional<QString> openDataFileName(QWidget* parent, const QString& title,
                                            const QString& filter,
                                            const QString& initial) override {
        return openFileName(parent, title, filter, initial);
    }
    std::optional<QString> saveFileName(QWidget*, const QString& title, const QString& filter,
                                        const QString& initial) override {
        fileTitles << title;
        fileFilters << filter;
        fileInitials << initial;
        return next(saveNames, std::optional<QString>{}, title);
    }
    std::optional<QString> inputText(QWidget*, const QString& title, const QString& prompt,
                                     const QString& initial) override {
        inputs << title << prompt << initial;
        return next(texts, std::optional<QString>{}, title);
    }
    bool runDialog(QDialog& dialog) override {
        if (dialogRuns.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
            return false;
        }
        auto run = std::move(dialogRuns.front());
        dialogRuns.pop_front();
        return run(dialog);
    }

private:
    template <typename T> T next(std::deque<T>& queue, T unanswered, const QString& what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected question: " << what.toStdString();
        } else {
            std::swap(unanswered, queue.front());
            queue.pop_front();
        }
        return unanswered;
    }
};
