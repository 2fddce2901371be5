#include "ui/common/SecondaryWindow.h"

#include <QDialog>

void makeSecondaryWindow(QDialog& window) {
    window.setModal(false);
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QPalette grey = window.palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    // The style's greyed text is about as light as this background: a
    // disabled caption would vanish.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        grey.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    window.setPalette(grey);
    window.setAutoFillBackground(true);
}
