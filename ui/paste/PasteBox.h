#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// The floating box that shows a pasted picture over the picture control until
// it is stamped. It paints only on the screen, never into the picture: the
// pasted image and over it a dotted inverted frame, or, while it is dragged,
// the frame alone so that the picture under it shows through.
class PasteBox : public QWidget {
    Q_OBJECT
public:
    explicit PasteBox(QWidget* parent);

    // The image to show; a null image shows nothing at all.
    void setImage(QImage image);
    void setFrameOnly(bool frameOnly);

signals:
    void mouseDown(Qt::MouseButton button, QPoint at);
    void mouseMove(QPoint at);
    void mouseUp(Qt::MouseButton button, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
    bool frameOnly_ = false;
};
