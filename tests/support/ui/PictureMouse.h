/*
 * Sends made-up mouse events to the picture view that a deriving test names through mouseTarget().
 * press(), move() and release() go through send(), while `held` carries the buttons that are down
 * from one call to the next, so the calls must come in the order of a real gesture.
 */
#pragma once

#include "ui/document/PictureView.h"

#include <QApplication>
#include <QMouseEvent>

// Mouse events as the window system delivers them to the picture while a
// button is held: straight to it, wherever the pointer is.
class PictureMouse {
protected:
    virtual ~PictureMouse() = default;
    virtual PictureView* mouseTarget() const = 0;

    void send(QEvent::Type type, QPoint p, Qt::MouseButton button) {
        PictureView* view = mouseTarget();
        QMouseEvent event(type, QPointF(p), view->mapToGlobal(QPointF(p)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        // Changed before the event goes out: Qt's buttons() includes the button on its press and
        // no longer has it on its release.
        held |= button;
        send(QEvent::MouseButtonPress, p, button);
    }
    void move(QPoint p) { send(QEvent::MouseMove, p, Qt::NoButton); }
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        held &= ~Qt::MouseButtons(button);
        send(QEvent::MouseButtonRelease, p, button);
    }
    void click(QPoint p, Qt::MouseButton button) {
        press(p, button);
        release(p, button);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        press(from, button);
        move((from + to) / 2);
        move(to);
        release(to, button);
    }

    Qt::MouseButtons held;
};
