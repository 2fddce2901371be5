#include "ui/common/AccessKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>

namespace {

// Follows the first button's enabled state: a disabled button takes no key,
// so only the second one may have it then.
class KeyHandOver : public QObject {
public:
    KeyHandOver(QAbstractButton* first, QAbstractButton* second)
        : QObject(first), first_(first), second_(second),
          key_(QKeySequence::mnemonic(second->text())) {
        first->installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == first_ && event->type() == QEvent::EnabledChange)
            update();
        return QObject::eventFilter(watched, event);
    }

private:
    void update() { second_->setShortcut(first_->isEnabled() ? QKeySequence() : key_); }

    QAbstractButton* first_;
    QAbstractButton* second_;
    QKeySequence key_;
};

} // namespace

void shareAccessKey(QAbstractButton* first, QAbstractButton* second) {
    new KeyHandOver(first, second);
}
