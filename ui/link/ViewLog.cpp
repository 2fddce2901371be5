/*
 * Keeps a transaction log in an editable memo and moves it between that memo and a log book, which
 * does the loading, saving, clearing and appending. The book reaches the memo through a line
 * adapter, so what the user types there counts as part of the log. The constructor makes the
 * controls first, then the adapter over the memo, then the book over the adapter, and each step
 * needs the one before it. New entries take their moment from a replaceable clock.
 */
#include "ui/link/ViewLog.h"

#include "ui/common/ControlText.h"
#include "ui/common/SecondaryWindow.h"
#include "ui/common/StartDirectory.h"
#include "ui/window/Dialogs.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

// The controls sit at fixed pixel positions inside this area: the buttons end at 408 + 17 = 425
// and the memo at 16 + 329 = 345, so a smaller size would cut them off.
constexpr int kClientWidth = 358;
constexpr int kClientHeight = 428;

// The long time format names the time zone on many systems; a log line shows
// the clock time alone.
QString withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        // Text between apostrophes is literal in a time format, so a "t" in there stays. A doubled
        // apostrophe flips the flag twice and so leaves it as it was.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            out += c;
    }
    // Dropping the zone leaves the blank that stood before it: "h:mm:ss AP t" becomes "h:mm:ss AP
    // " and is trimmed here.
    return out.trimmed();
}

} // namespace

dm::EntryMoment entryMoment(const QDateTime& moment, const QLocale& locale) {
    const QString timeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    // The last field is true at 00:00:00.000 alone; a millisecond later it is false.
    return {locale.toString(moment.date(), QLocale::ShortFormat).toStdString(),
            locale.toString(moment.time(), timeFormat).toStdString(), moment.time() == QTime(0, 0)};
}

// The memo's text as the log's lines; an empty memo holds none.
class TEepromLog::MemoLines : public dm::LogLines {
public:
    explicit MemoLines(QPlainTextEdit& memo) : memo_(memo) {}

    std::vector<std::string> lines() const override {
        std::vector<std::string> out;
        // toPlainText() would turn no-break spaces into blanks and so change
        // a loaded log at its next save.
        QString text = memo_.document()->toRawText();
        // The raw text parts paragraphs with U+2029 and soft line breaks with U+2028. Both become
        // a line end here, or such lines would run together in the result.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        // Splitting an empty string gives one empty part, which would turn an empty memo into one
        // blank line.
        if (text.isEmpty())
            return out;
        for (const QString& line : text.split(QLatin1Char('\n')))
            out.push_back(line.toStdString());
        return out;
    }
    void setLines(const std::vector<std::string>& lines) override {
        QStringList text;
        for (const auto& line : lines)
            text << QString::fromStdString(line);
        // The line ends stand between the lines and not after the last, so lines() gives the same
        // list back. One exception is a list of a single empty line, which comes back as no lines.
        memo_.setPlainText(text.join(QLatin1Char('\n')));
    }
    void appendLine(const std::string& line) override {
        memo_.appendPlainText(QString::fromStdString(line));
    }

private:
    QPlainTextEdit& memo_;
};

TEepromLog::TEepromLog(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), guard_(dialogs, this),
      clock_([] { return entryMoment(QDateTime::currentDateTime(), QLocale::system()); }) {
    setObjectName(QStringLiteral("EepromLog"));
    setWindowTitle(QStringLiteral("EepromLog"));
    makeSecondaryWindow(*this);
    QPalette shadow = palette();
    shadow.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(shadow);
    createControls();
    setFixedSize(kClientWidth, kClientHeight);
    move(365, 125);

    // The adapter keeps a reference to the memo, so createControls() must have run. At destruction
    // the book goes before the adapter, being declared after it, and the memo goes last, as a
    // child of the window.
    lines_ = std::make_unique<MemoLines>(*memLog);
    guard_.connect(btnLogExit, &QPushButton::clicked, [this] { btnLogExitClick(); });
    guard_.connect(btnLogClear, &QPushButton::clicked, [this] { btnLogClearClick(); });
    FormCreate();
}

// Defined here because MemoLines is complete in this file alone, and its unique_ptr needs the
// complete type to delete it.
TEepromLog::~TEepromLog() = default;

void TEepromLog::createControls() {
    // The small face the main window's controls use, so the captions fit their boxes.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);

    Label1 = new QLabel(QStringLiteral("EEProm Transaction Log"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(navy);
    Label1->move(56, 8);
    // Sized after the bold font is set, since bold text needs more width.
    Label1->adjustSize();

    memLog = new QPlainTextEdit(QString::fromStdString(std::string(dm::kEepromLogTitle)), this);
    // Entry lines are longer than the memo is wide: wrap them on screen, so
    // that one scroll bar reaches all of the log; the file keeps each line whole.
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // Every control is found by its name, and by its caption without "&".
    const auto place = [](QWidget* control, const QString& name, const QString& caption,
                          QRect box) {
        control->setObjectName(name);
        control->setAccessibleName(withoutAccelerator(caption));
        control->setGeometry(box);
    };
    btnLogExit = new QPushButton(QStringLiteral("E&xit"), this);
    place(btnLogExit, QStringLiteral("btnLogExit"), btnLogExit->text(), {24, 408, 75, 17});
    cbMemSaveExit = new QCheckBox(QStringLiteral("Sa&ve Changes on Exit"), this);
    place(cbMemSaveExit, QStringLiteral("cbMemSaveExit"), cbMemSaveExit->text(),
          {112, 408, 137, 17});
    cbMemSaveExit->setChecked(true);
    btnLogClear = new QPushButton(QStringLiteral("&Clear Log"), this);
    place(btnLogClear, QStringLiteral("btnLogClear"), btnLogClear->text(), {256, 408, 75, 17});
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed on the
    // check box could set one of them off.
    btnLogExit->setAutoDefault(false);
    btnLogClear->setAutoDefault(false);
    place(memLog, QStringLiteral("memLog"), Label1->text(), {16, 32, 329, 361});
}

void TEepromLog::FormCreate() {
    LogDir = startDirectory();
    book_ = std::make_unique<dm::EepromLogBook>(*lines_, LogDir);
}

// Saving comes first: if it throws, hide() is not reached and the window stays open with its text.
// With the box unchecked the edits are not discarded; they remain in the hidden memo.
void TEepromLog::btnLogExitClick() {
    if (cbMemSaveExit->isChecked())
        book_->save();
    hide();
}

void TEepromLog::btnLogClearClick() {
    if (dialogs_.askYesNo(this, QStringLiteral("Delete Log"), QStringLiteral("Delete the log?")))
        book_->clear();
}

void TEepromLog::loadLog() {
    book_->load();
}

void TEepromLog::showLog() {
    // show() does nothing for a window already visible, so the next two calls are what brings it
    // forward from behind another one.
    show();
    raise();
    activateWindow();
}

void TEepromLog::appendEntry(const dm::ConversionState& state, const dm::EepromWriteFrame& frame) {
    book_->appendEntry(clock_(), state, frame);
}
