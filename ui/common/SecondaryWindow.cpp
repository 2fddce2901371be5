#include "ui/common/SecondaryWindow.h"

#include <QDialog>

void makeSecondaryWindow(QDialog& window) {
    window.setModal(false);
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QPalette grey = window.palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    window.setPalette(grey);
    window.setAutoFillBackground(true);
}
