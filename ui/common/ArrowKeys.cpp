/*
 * Moves the focus within a button group by where the buttons lie, not by their order in the group.
 * One event filter, owned by the group, watches the buttons; it turns an arrow key into a unit
 * step, scores the other buttons along that step and focuses the best. Buttons added to the group
 * after the set-up call aren't watched.
 */
#include "ui/common/ArrowKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>

#include <cstdlib>
#include <limits>

namespace {

class ArrowKeys : public QObject {
public:
    explicit ArrowKeys(QButtonGroup* group) : QObject(group), group_(group) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        QPoint step;
        switch (key->key()) {
        case Qt::Key_Left:
            step = {-1, 0};
            break;
        case Qt::Key_Right:
            step = {1, 0};
            break;
        case Qt::Key_Up:
            step = {0, -1};
            break;
        case Qt::Key_Down:
            step = {0, 1};
            break;
        default:
            return QObject::eventFilter(watched, event);
        }
        // Arrow keys may carry the keypad flag, so it is ignored; with Shift, Ctrl or Alt held the
        // key goes on to the button.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QObject::eventFilter(watched, event);
        if (QAbstractButton* next = nearest(static_cast<QAbstractButton*>(watched), step))
            next->setFocus(Qt::OtherFocusReason);
        // The key is consumed even when no button lies ahead, or Qt's own arrow handling would
        // run.
        return true;
    }

private:
    // The button whose centre lies ahead in the step's direction, straight
    // ahead counting more than aside.
    QAbstractButton* nearest(const QAbstractButton* from, QPoint step) const {
        // Geometry is relative to the parent widget, so the distances are meaningful only among
        // buttons with the same parent.
        const QPoint origin = from->geometry().center();
        QAbstractButton* best = nullptr;
        int bestScore = std::numeric_limits<int>::max();
        for (QAbstractButton* b : group_->buttons()) {
            if (b == from || !b->isEnabled() || !b->isVisible())
                continue;
            const QPoint d = b->geometry().center() - origin;
            const int ahead = d.x() * step.x() + d.y() * step.y();
            // One part of the step is zero, so this picks the offset across the direction, as the
            // line before picks the one along it.
            const int aside = std::abs(d.x() * step.y() + d.y() * step.x());
            if (ahead <= 0)
                continue;
            // Stepping right, a button 30 ahead scores 30, while one 20 ahead and 10 aside scores
            // 20 + 2 * 10 = 40 and loses.
            const int score = ahead + 2 * aside;
            if (score < bestScore) {
                best = b;
                bestScore = score;
            }
        }
        return best;
    }

    QButtonGroup* group_;
};

} // namespace

void moveFocusWithArrowKeys(QButtonGroup* group) {
    auto* keys = new ArrowKeys(group);
    for (QAbstractButton* button : group->buttons())
        button->installEventFilter(keys);
}
