#include "ui/window/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

namespace {

bool yesOrNo(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButton preset) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(preset);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

bool QtDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    return yesOrNo(parent, title, text, QMessageBox::Yes);
}

bool QtDialogs::askReplace(QWidget* parent, const QString& title, const QString& text) {
    return yesOrNo(parent, title, text, QMessageBox::No);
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

namespace {

std::optional<QString> chosenFile(QFileDialog& dialog, const QString& initial) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QFileInfo start(initial);
    if (start.isDir()) {
        dialog.setDirectory(initial);
    } else {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtDialogs::openFileName(QWidget* parent, const QString& title,
                                               const QString& filter, const QString& initial) {
    // Qt's own dialog, so the picture under the cursor can be shown beside the list.
    QFileDialog dialog(parent, title, QString(), filter);
    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& file) {
                         // Reading a pipe or a device would wait for data that
                         // may never come, and hold the window meanwhile.
                         if (!QFileInfo(file).isFile()) {
                             preview->clear();
                             return;
                         }
                         QImageReader reader(file);
                         const QSize size = reader.size();
                         if (size.isValid() && (size.width() > 160 || size.height() > 160))
                             reader.setScaledSize(size.scaled(160, 160, Qt::KeepAspectRatio));
                         const QImage image = reader.read();
                         preview->setPixmap(QPixmap::fromImage(image));
                     });
    return chosenFile(dialog, initial);
}

std::optional<QString> QtDialogs::openDataFileName(QWidget* parent, const QString& title,
                                                   const QString& filter, const QString& initial) {
    QFileDialog dialog(parent, title, QString(), filter);
    return chosenFile(dialog, initial);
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
    if (!ok)
        return std::nullopt;
    return text;
}

bool QtDialogs::runDialog(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}
