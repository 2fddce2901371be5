#pragma once

#include "picture/Image.h"

#include <QImage>
#include <QWidget>

// The picture control Image1: shows the document picture at its own size from
// the top-left corner, cut off at the edges, or stretched over the whole
// control. It owns the picture; those who draw into image() tell it which
// rectangle changed so that only that part is copied and repainted.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    dm::Image& image() { return picture_; }
    const dm::Image& image() const { return picture_; }
    // Replaces the picture as a whole.
    void setImage(dm::Image picture);

    // Refreshes the shown copy of this rectangle of the picture (picture
    // pixels) and repaints the matching part of the control only.
    void updatePicture(const QRect& pictureRect);

    bool stretch() const { return stretch_; }
    void setStretch(bool on);

    // The shown copy, as Qt paints it.
    const QImage& mirror() const { return mirror_; }

signals:
    void pictureReplaced();
    // Positions are in control pixels, also while stretched. For one press:
    // mouseDown, any moves, clicked (left button released inside), mouseUp.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void clicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect widgetRectOf(const QRect& pictureRect) const;

    dm::Image picture_;
    QImage mirror_;
    bool stretch_ = false;
    bool pressedInside_ = false;
};
