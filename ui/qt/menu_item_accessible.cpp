/*
 * Gives each QAction shown in a QMenu or QMenuBar an accessible interface of its own, through a
 * factory that Qt asks about each object. The row's text is split at its first tab: the part
 * before it, with its ampersand marks resolved, becomes the name, and the part after it becomes
 * the key binding, or else Alt with the caption's first character. The interface holds the action
 * through a QPointer and looks up its menu or bar again on each call rather than keeping it.
 * Commands and submenus run from the event loop, after the accessibility call has returned.
 */
#include "ui/qt/menu_item_accessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace {

// "По &левому && правому\tCtrl+L": the caption with "&&" read as "&" and
// the underline marks gone, and the shortcut.
QString CaptionOf(const QAction& action)
{
    // Only the text before the first tab is the caption; a row with no tab keeps all of its text.
    const QString text = action.text().section(QLatin1Char('\t'), 0, 0);
    QString caption;
    // An ampersand is dropped and the character after it is kept as it is, so "По &левому &&
    // правому" gives "По левому & правому"; an ampersand at the very end stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        caption += text[i];
    }
    return caption;
}

QString ShortcutOf(const QAction& action)
{
    // Everything after the first tab; empty when the row has no tab.
    return action.text().section(QLatin1Char('\t'), 1);
}

// The keys that reach the row: its shortcut where it has one, otherwise
// Alt with its access letter, the first letter of its caption ("Alt+Ф" for
// "Файл"), which opens a heading and, in an open menu, runs the row.
QString KeyBindingOf(const QAction& action)
{
    const QString shortcut = ShortcutOf(action);
    if (!shortcut.isEmpty())
        return shortcut;
    const QString caption = CaptionOf(action);
    // A separator, an empty caption, or a caption that begins with a symbol gets no access letter.
    if (action.isSeparator() || caption.isEmpty() || !caption.at(0).isLetterOrNumber())
        return {};
    return QLatin1String("Alt+") + caption.at(0).toUpper();
}

// The menu or menu bar that shows the row.
QWidget* OwnerOf(const QAction& action)
{
    // The first menu or menu bar the action was added to is taken. An action shown only in other
    // widgets has no owner, so the factory refuses it and isValid turns false.
    for (QObject* object : action.associatedObjects())
        if (qobject_cast<QMenu*>(object) != nullptr || qobject_cast<QMenuBar*>(object) != nullptr)
            return static_cast<QWidget*>(object);
    return nullptr;
}

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuItemAccessible(QAction* action) : action_(action) {}

    // Valid only while the action exists and still sits in a menu or menu bar.
    bool isValid() const override { return !action_.isNull() && OwnerOf(*action_) != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override
    {
        QWidget* owner = Owner();
        // This is the native window of the menu's top-level widget, which can be null before that
        // window has been created.
        return owner != nullptr ? owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Owner()); }
    // A row that opens a submenu has that menu as its only child, at index 0; every other row has
    // no children.
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && Submenu() != nullptr ? QAccessible::queryAccessibleInterface(Submenu()) : nullptr;
    }
    int childCount() const override { return Submenu() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && Submenu() != nullptr && child->object() == Submenu() ? 0 : -1;
    }
    // Hit testing stops at the row.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override;
    // The name is always derived from the action's text, so setting it does nothing.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; every other interface type gets nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QWidget* Owner() const { return action_.isNull() ? nullptr : OwnerOf(*action_); }
    QMenu* Submenu() const { return action_.isNull() ? nullptr : action_->menu(); }

    QPointer<QAction> action_;
};

QString MenuItemAccessible::text(QAccessible::Text kind) const
{
    if (action_.isNull())
        return {};
    if (kind == QAccessible::Name)
        return CaptionOf(*action_);
    if (kind == QAccessible::Accelerator)
        return KeyBindingOf(*action_);
    return {};
}

QRect MenuItemAccessible::rect() const
{
    QWidget* owner = Owner();
    QRect area;
    // The geometry is in the owner's coordinates and is mapped to the screen below. An empty area,
    // such as a row that has not been laid out, gives an empty rectangle.
    if (auto* menu = qobject_cast<QMenu*>(owner))
        area = menu->actionGeometry(action_);
    else if (auto* bar = qobject_cast<QMenuBar*>(owner))
        area = bar->actionGeometry(action_);
    if (owner == nullptr || area.isEmpty())
        return {};
    return QRect(owner->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::State MenuItemAccessible::state() const
{
    QAccessible::State state;
    QWidget* owner = Owner();
    if (action_.isNull())
        return state;
    // The row is invisible when the action is hidden, when it has no owner, or when its menu is
    // hidden.
    state.invisible = !action_->isVisible() || owner == nullptr || !owner->isVisible();
    state.disabled = !action_->isEnabled();
    // A separator reports only whether it is visible and enabled.
    if (action_->isSeparator())
        return state;
    state.focusable = true;
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    state.hasPopup = Submenu() != nullptr;
    // The highlighted row counts as both focused and selected.
    if (auto* menu = qobject_cast<QMenu*>(owner))
        state.focused = state.selected = menu->activeAction() == action_;
    else if (auto* bar = qobject_cast<QMenuBar*>(owner))
        state.focused = state.selected = bar->activeAction() == action_;
    return state;
}

QStringList MenuItemAccessible::actionNames() const
{
    if (action_.isNull() || action_->isSeparator())
        return {};
    // Each row has exactly one action: showMenu for a row that opens a submenu, press for any
    // other row.
    return {Submenu() != nullptr ? showMenuAction() : pressAction()};
}

// A press runs the command as a click on the row does; showing a submenu
// opens it from its row, as the keyboard does. Both happen from the event
// loop, after the caller has had its answer: a command may show a modal
// dialog, and a screen reader waiting for the answer until then would hang.
void MenuItemAccessible::doAction(const QString& actionName)
{
    if (action_.isNull() || !action_->isEnabled())
        return;
    // invokeMethod needs a plain pointer. Because the call is queued on the action as its
    // receiver, it is dropped if the action is destroyed first.
    QAction* action = action_;
    if (actionName == pressAction() && Submenu() == nullptr) {
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        return;
    }
    // A press on a submenu row, or any unknown name, ends here without doing anything.
    if (actionName != showMenuAction() || Submenu() == nullptr)
        return;
    QWidget* owner = Owner();
    // The call is queued on the owner, so it goes when the owner goes. The action has its own
    // QPointer because it may be destroyed before the call runs.
    QMetaObject::invokeMethod(owner, [owner, action = QPointer<QAction>(action)] {
        if (action.isNull())
            return;
        if (auto* bar = qobject_cast<QMenuBar*>(owner))
            bar->setActiveAction(action);
        else if (auto* menu = qobject_cast<QMenu*>(owner))
            menu->setActiveAction(action);
    }, Qt::QueuedConnection);
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString& actionName) const
{
    // A binding is given only for the row's own action name, and only when the row has a binding.
    if (action_.isNull() || !actionNames().contains(actionName) || KeyBindingOf(*action_).isEmpty())
        return {};
    return {KeyBindingOf(*action_)};
}

QAccessibleInterface* MenuItemFactory(const QString& className, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    // Any other object, or an action outside a menu or menu bar, is left to Qt's own interfaces.
    if (className != QLatin1String("QAction") || action == nullptr || OwnerOf(*action) == nullptr)
        return nullptr;
    return new MenuItemAccessible(action);
}

} // namespace

void InstallMenuItemAccessibility()
{
    // The function-local static runs the lambda only on the first call, so the factory is
    // installed exactly once.
    static const bool installed = [] {
        QAccessible::installFactory(MenuItemFactory);
        return true;
    }();
    (void)installed;
}
