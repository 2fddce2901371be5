/*
 * Draws an image at a whole-number zoom: setImage fixes the widget's size, and paintEvent maps the
 * exposed area back to image pixels.
 */
#include "ui/prepare/PreviewView.h"

#include <QPaintEvent>
#include <QPainter>

PreviewView::PreviewView(int zoom, QWidget* parent) : QWidget(parent), zoom_(zoom) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewView::setImage(QImage image) {
    image_ = std::move(image);
    setFixedSize(image_.size() * zoom_);
    update();
}

void PreviewView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    // The extra 2 covers pixels cut at either edge: at zoom 2, x 3 to 6 touches pixels 1 to 3.
    const QRect source(exposed.x() / zoom_, exposed.y() / zoom_, exposed.width() / zoom_ + 2,
                       exposed.height() / zoom_ + 2);
    const QRect shown = source.intersected(image_.rect());
    painter.drawImage(QRect(shown.topLeft() * zoom_, shown.size() * zoom_), image_, shown);
}
