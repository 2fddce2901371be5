#pragma once

#include "link/EepromLogBook.h"
#include "ui/window/ErrorGuard.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QDateTime;
class QLabel;
class QLocale;
class QPlainTextEdit;
class QPushButton;

class Dialogs;

// The moment in the locale's short date and long time formats, the time
// without its zone, as a log entry shows it.
dm::EntryMoment entryMoment(const QDateTime& moment, const QLocale& locale);

// The EEPROM transaction log window: the log kept in an editable memo and in
// "eeprom.log" in the start-up directory. Shown without blocking the main
// window; closing it only hides it. EEPROM writes append to it through
// dm::EepromLogSink whether it is shown or not.
class TEepromLog : public QDialog, public dm::EepromLogSink {
    Q_OBJECT
public:
    explicit TEepromLog(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TEepromLog() override;

    QLabel* Label1;
    QPlainTextEdit* memLog;
    QPushButton* btnLogExit;
    QCheckBox* cbMemSaveExit;
    QPushButton* btnLogClear;

    // The working directory when the window was made, ending in "/"; the log
    // file lies in it.
    std::string LogDir;

    void FormCreate();
    void btnLogExitClick();
    void btnLogClearClick();

    // Loads the log file into the memo when it exists; the main window does
    // this when it is first shown. Throws dm::Error when the file cannot be read.
    void loadLog();
    // Shows the window, or brings it to the front.
    void showLog();

    void appendEntry(const dm::ConversionState& state, const dm::EepromWriteFrame& frame) override;

    // Where entries take their moment from; the local time by default.
    void setClock(std::function<dm::EntryMoment()> clock) { clock_ = std::move(clock); }

private:
    class MemoLines;

    void createControls();

    Dialogs& dialogs_;
    ErrorGuard guard_;
    std::unique_ptr<MemoLines> lines_;
    std::unique_ptr<dm::EepromLogBook> book_;
    std::function<dm::EntryMoment()> clock_;
};
