/*
 * Gives NamedComboBox an accessibility interface of its own, which reports name and value apart.
 * The first box constructed registers a factory with QAccessible; when an interface is wanted, the
 * factory makes one for this class and leaves other objects to Qt.
 */
#include "ui/common/NamedComboBox.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Named by the accessible name, valued by the current text; opened by its
// press and show-menu actions.
class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        const auto* box = static_cast<const QComboBox*>(widget());
        // Without an accessible name the request falls through to Qt's own answer.
        if (kind == QAccessible::Name && !box->accessibleName().isEmpty())
            return box->accessibleName();
        if (kind == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            static_cast<QComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object) {
    // The class name comes from the meta-object, so this string has to follow any renaming of the
    // class.
    if (className == QLatin1String("NamedComboBox") && object && object->isWidgetType())
        return new NamedComboBoxAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent) {
    // A static initialiser runs once, so the factory is installed once however many boxes are
    // made.
    static const bool installed = (QAccessible::installFactory(namedComboBoxFactory), true);
    (void)installed;
}
