/*
 * Draws a round lamp whose colour follows its kind and whether it is lit, repainting only when
 * that state really changes.
 */
#include "ui/link/ComLed.h"

#include <QPainter>

ComLed::ComLed(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void ComLed::setLit(bool lit) {
    if (lit == lit_)
        return;
    lit_ = lit;
    if (isVisible())
        repaint();
}

QColor ComLed::color() const {
    QColor bright;
    switch (kind_) {
    case Kind::Red:
        bright = QColor(255, 0, 0);
        break;
    case Kind::Yellow:
        bright = QColor(255, 255, 0);
        break;
    case Kind::Green:
        bright = QColor(0, 255, 0);
        break;
    }
    return lit_ ? bright : bright.darker(300);
}

void ComLed::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel less than the shorter side leaves room for the outline. At 13 by 13 the disc is 12
    // wide and starts at 0.5; the highlight sits 2.4 up and left of its centre.
    const int side = std::min(width(), height()) - 1;
    const QRectF disc((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QRadialGradient shine(disc.center() - QPointF(side / 5.0, side / 5.0), side / 1.5);
    shine.setColorAt(0, color().lighter(lit_ ? 160 : 130));
    shine.setColorAt(1, color());
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(shine);
    painter.drawEllipse(disc);
}
