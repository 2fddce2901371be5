// Saves the main window to a PNG, as it looks at start-up or after a few
// steps, so the layout can be looked at without a display:
//   QT_QPA_PLATFORM=offscreen window-shot out.png [zoom] [about] [new]
//       [picture=FILE] [prepare[=WxH,DITHER[,auto]]] [prepared] [preview[=LOOK,ZOOM[,grid]]]
//       [import=FILE] [import-chooser] [export[=TARGET[,light]]] [exported=TARGET[,light]]
// picture= puts a picture read by Qt into the window; prepare shows the
// Prepare for Display dialog on it (128x64 and no dithering unless given; WxH
// "keep" prepares at the picture's size, auto with the automatic threshold);
// prepared applies that dialog's result to the window; preview shows the LCD
// preview of the picture's vertical bytes (LOOK 0 to 2, ZOOM 1 to 8); import=
// shows Import Bytes asking about FILE, import-chooser its file chooser; export
// shows the Export C Source dialog with that target and rule chosen, and
// exported the LCD preview of what that export writes, in the OLED look.

#include "convert/ByteFormat.h"
#include "prepare/Prepare.h"
#include "tests/support/Child.h"
#include "ui/common/QtImage.h"
#include "ui/document/DocumentController.h"
#include "ui/document/NewBmpDlg.h"
#include "ui/document/PictureView.h"
#include "ui/export/ExportDialogs.h"
#include "ui/prepare/PrepareDialog.h"
#include "ui/preview/LcdPreviewWindow.h"
#include "ui/window/AboutBox.h"
#include "ui/window/ImageWin.h"
#include "ui/window/ProgramStyle.h"
#include "ui/window/QtDialogs.h"
#include "ui/window/StartUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The real questions, but a dialog of the program's own is saved as the
// picture instead of waiting for an answer, and Import Bytes reads the file
// named on the command line.
class ShotDialogs : public QtDialogs {
public:
    QString shotName;
    QString importName;
    bool shot = false;

    std::optional<QString> openDataFileName(QWidget*, const QString&, const QString&,
                                            const QString&) override {
        return importName;
    }
    bool runDialog(QDialog& dialog) override {
        dialog.show();
        QApplication::processEvents();
        shot = dialog.grab().save(shotName);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: window-shot out.png [zoom] [about] [new] [picture=FILE] "
                     "[prepare[=WxH,DITHER[,auto]]] [prepared] [preview[=LOOK,ZOOM[,grid]]] "
                     "[import=FILE] [import-chooser]\n"
                     "       [export[=TARGET[,light]]] [exported=TARGET[,light]]\n");
        return 2;
    }
    QApplication::setStyle(createProgramStyle());
    ShotDialogs dialogs;
    dialogs.shotName = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<TImageForm> form = createWindows(dialogs);
    form->show();
    QWidget* shot = form.get();
    std::unique_ptr<PrepareDialog> prepare;
    std::unique_ptr<ArrayDialog> array;
    for (int i = 2; i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        if (step == QLatin1String("zoom")) {
            form->btnZoom->click();
        } else if (step == QLatin1String("about")) {
            form->btnAbout->click();
            shot = &form->aboutBox();
        } else if (step == QLatin1String("new")) {
            form->newBmp().showInFront();
            shot = &form->newBmp();
        } else if (step.startsWith(QLatin1String("picture="))) {
            form->Image1->setImage(qtimage::fromQImage(QImage(step.mid(8))));
        } else if (step == QLatin1String("prepared")) {
            if (prepare) {
                form->document().replacePicture(prepare->result(), QStringLiteral("Prepare"));
                prepare->hide();
            }
            shot = form.get();
        } else if (step.startsWith(QLatin1String("export"))) {
            const QStringList given = step.mid(step.indexOf(QLatin1Char('=')) + 1).split(',');
            const std::optional<dm::Target> target =
                dm::choiceByWord(dm::kTargets, given[0].toStdString());
            const dm::OnesRule ones =
                given.value(1) == QLatin1String("light") ? dm::OnesRule::Light : dm::OnesRule::Dark;
            const dm::Image& picture = form->Image1->image();
            if (step.startsWith(QLatin1String("exported="))) {
                const dm::ByteFormat format =
                    target ? dm::targetName(*target).format : dm::ByteFormat::VerticalPages;
                form->LcdPreview->exportMade(
                    {dm::pictureBytes(picture, format, ones), format, picture.width(),
                     picture.height()},
                    QStringLiteral("Last export, logo.h for %1, %2")
                        .arg(given[0], QString::fromStdString(dm::onesPhrase(ones))));
                dm::test::child<QComboBox>(*form->LcdPreview, "cbLook")->setCurrentIndex(2);
                form->LcdPreview->showInFront();
                shot = form->LcdPreview;
                continue;
            }
            array = std::make_unique<ArrayDialog>(
                ArrayDialog::Kind::CSource, QSize(picture.width(), picture.height()), form.get());
            array->edArrayName->setText(QStringLiteral("logo"));
            array->chooseTarget(target);
            array->cbOnes->setCurrentIndex(ones == dm::OnesRule::Light ? 1 : 0);
            array->show();
            shot = array.get();
        } else if (step.startsWith(QLatin1String("preview"))) {
            const dm::Image& picture = form->Image1->image();
            const auto format = dm::ByteFormat::VerticalPages;
            form->LcdPreview->conversionMade(dm::pictureBytes(picture, format), picture.width(),
                                             picture.height(), format);
            const QStringList given = step.mid(8).split(QLatin1Char(','));
            if (given.size() >= 2) {
                dm::test::child<QComboBox>(*form->LcdPreview, "cbLook")
                    ->setCurrentIndex(given[0].toInt());
                dm::test::child<QSpinBox>(*form->LcdPreview, "edZoom")->setValue(given[1].toInt());
            }
            dm::test::child<QCheckBox>(*form->LcdPreview, "cbGrid")
                ->setChecked(given.value(2) == QLatin1String("grid"));
            form->LcdPreview->showInFront();
            shot = form->LcdPreview;
        } else if (step == QLatin1String("import-chooser")) {
            // The file chooser of Import Bytes, saved once it shows, then closed.
            QTimer::singleShot(500, [&dialogs] {
                if (QWidget* chooser = QApplication::activeModalWidget()) {
                    dialogs.shot = chooser->grab().save(dialogs.shotName);
                    chooser->close();
                }
            });
            dialogs.QtDialogs::openDataFileName(form.get(), QStringLiteral("Import Bytes"),
                                                QStringLiteral("Byte arrays (*.h *.eep *.bin)"),
                                                QDir::currentPath());
            return dialogs.shot ? 0 : 1;
        } else if (step.startsWith(QLatin1String("import="))) {
            dialogs.importName = step.mid(7);
            form->mmiImportBytes->trigger();
            return dialogs.shot ? 0 : 1;
        } else if (step.startsWith(QLatin1String("prepare"))) {
            dm::PrepareSetup setup;
            const QStringList given = step.mid(8).split(QLatin1Char(','));
            if (given.size() >= 2) {
                const QStringList size = given[0].split(QLatin1Char('x'));
                setup.options.width = size.value(0).toInt();
                setup.options.height = size.value(1).toInt();
                setup.options.dither = dm::prepare::ditherFromText(given[1].toStdString());
                setup.options.autoThreshold = given.value(2) == QLatin1String("auto");
            }
            prepare = std::make_unique<PrepareDialog>(form->Image1->image(), setup, form.get());
            prepare->show();
            shot = prepare.get();
        }
    }
    QApplication::processEvents();
    if (!shot->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "window-shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
