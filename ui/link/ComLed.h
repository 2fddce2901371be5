#pragma once

#include <QColor>
#include <QWidget>

// A small round lamp of the port: dark when out, bright when lit. A change is
// painted at once, so the lamp shows the line even while a transfer keeps the
// event loop busy.
class ComLed : public QWidget {
public:
    enum class Kind { Red, Yellow, Green };

    explicit ComLed(Kind kind, QWidget* parent = nullptr);

    bool isLit() const { return lit_; }
    void setLit(bool lit);
    QColor color() const;

    QSize sizeHint() const override { return {13, 13}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    bool lit_ = false;
};
