#pragma once

#include <QImage>
#include <QWidget>

// A picture shown enlarged by a whole factor with hard pixel edges. Only the
// exposed part is drawn, so a large picture costs no enlarged copy.
class PreviewView : public QWidget {
public:
    PreviewView(int zoom, QWidget* parent = nullptr);

    void setImage(QImage image);
    const QImage& image() const { return image_; }
    int zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int zoom_;
    QImage image_;
};
