/*
 * Holds the picture twice: picture_, which others draw into, and mirror_, the QImage that painting
 * reads. Pixels drawn through image() stay unseen until updatePicture() copies their rectangle
 * across, while setImage() converts everything. Mouse events leave as signals.
 */
#include "ui/document/PictureView.h"

#include "ui/common/QtImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    // Moves are reported with no button held too.
    setMouseTracking(true);
    // A press takes the keyboard focus, so the window's keys act on the picture.
    setFocusPolicy(Qt::ClickFocus);
}

void PictureView::setImage(dm::Image picture) {
    picture_ = std::move(picture);
    mirror_ = qtimage::toQImage(picture_);
    update();
    emit pictureReplaced();
}

// The rectangle may reach past the picture: one 10 wide at x = -3 is cut to columns 0 to 6, and
// one wholly outside does nothing.
void PictureView::updatePicture(const QRect& pictureRect) {
    const QRect area = pictureRect.normalized() & mirror_.rect();
    if (area.isEmpty())
        return;
    qtimage::copyArea(picture_, mirror_, area);
    update(widgetRectOf(area));
}

void PictureView::setStretch(bool on) {
    if (stretch_ == on)
        return;
    stretch_ = on;
    update();
}

// In a 416 x 236 control a 256 x 128 picture scales by 1.625 and 1.84375, so (8, 16) sized 8 x 16
// becomes (13, 29) sized 13 x 30 once aligned, and (12, 28) sized 15 x 32 with the slack.
QRect PictureView::widgetRectOf(const QRect& pictureRect) const {
    if (!stretch_ || mirror_.isNull() || mirror_.width() == 0 || mirror_.height() == 0)
        return pictureRect;
    const double sx = double(width()) / mirror_.width();
    const double sy = double(height()) / mirror_.height();
    // One pixel of slack each way covers rounding of the scaled edges.
    return QRectF(pictureRect.x() * sx, pictureRect.y() * sy, pictureRect.width() * sx,
                  pictureRect.height() * sy)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (mirror_.isNull())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (stretch_) {
        // The whole picture is always mapped to the whole control, so a partial repaint scales
        // exactly like a full one; the clip limits what is touched.
        painter.drawImage(rect(), mirror_);
    } else {
        const QRect shown = event->rect() & mirror_.rect();
        painter.drawImage(shown.topLeft(), mirror_, shown);
    }
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    pressedInside_ = true;
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    // A click (left button released inside) comes before the release itself.
    const QPoint position = event->position().toPoint();
    if (pressedInside_ && event->button() == Qt::LeftButton && rect().contains(position))
        emit clicked(position);
    // Stays set while another button is held: with left and right down, releasing right first
    // still lets the left release click.
    pressedInside_ = event->buttons() != Qt::NoButton;
    emit mouseUp(event->button(), event->modifiers(), position);
}
