/*
 * Draws an image with a dotted frame from stored state and passes mouse presses, moves and
 * releases on as signals. It never moves or resizes itself; the points it sends are in its own
 * coordinates.
 */
#include "ui/paste/PasteBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Every second pixel along the outermost columns and rows, each pixel once so
// that inverting them never cancels itself at a corner.
void invertDottedFrame(QPainter& painter, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // The count runs on around the corners. A 3 by 2 box visits (0,0), (1,0), (2,0), (2,1), (1,1),
    // (0,1) and inverts the first, third and fifth.
    int step = 0;
    const auto dot = [&](int x, int y) {
        if (step++ % 2 == 0)
            painter.fillRect(x, y, 1, 1, Qt::black);
    };
    for (int x = 0; x < width; ++x)
        dot(x, 0);
    for (int y = 1; y < height; ++y)
        dot(width - 1, y);
    if (height > 1)
        for (int x = width - 2; x >= 0; --x)
            dot(x, height - 1);
    if (width > 1)
        for (int y = height - 2; y >= 1; --y)
            dot(0, y);
}

} // namespace

PasteBox::PasteBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbPasteBox"));
    setAttribute(Qt::WA_NoSystemBackground);
    // A disabled widget gets no mouse events, so the box starts out both hidden and deaf.
    setEnabled(false);
    hide();
}

void PasteBox::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void PasteBox::setFrameOnly(bool frameOnly) {
    frameOnly_ = frameOnly;
    update();
}

void PasteBox::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    QPainter painter(this);
    if (!frameOnly_)
        painter.drawImage(0, 0, image_);
    // Comes after the image, because it inverts the pixels already drawn.
    invertDottedFrame(painter, width(), height());
}

void PasteBox::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->position().toPoint());
}

void PasteBox::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(event->position().toPoint());
}

void PasteBox::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseUp(event->button(), event->position().toPoint());
}
