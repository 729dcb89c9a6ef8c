#include "ui/qt/menu_letters.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace {

// The typed character, when the key press types one and is no command key.
QString TypedCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace() ||
        (event.modifiers() & Qt::ControlModifier))
        return {};
    return text;
}

bool BeginsWith(const QAction* action, const QString& character)
{
    return !action->isSeparator() && action->isVisible() && !action->text().isEmpty() &&
           action->text().at(0).toUpper() == character.at(0).toUpper();
}

std::vector<QAction*> ActionsBeginningWith(const QList<QAction*>& actions, const QString& character)
{
    std::vector<QAction*> found;
    for (QAction* action : actions)
        if (BeginsWith(action, character))
            found.push_back(action);
    return found;
}

// The next of several matching items after the highlighted one, wrapping.
QAction* NextMatch(const std::vector<QAction*>& matches, const QList<QAction*>& actions, QAction* active)
{
    const qsizetype from = active != nullptr ? actions.indexOf(active) : -1;
    for (QAction* match : matches)
        if (actions.indexOf(match) > from)
            return match;
    return matches.front();
}

class LetterWatcher : public QObject {
public:
    explicit LetterWatcher(QMenu* menu) : QObject(menu), menu_(menu) { menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString character = TypedCharacter(*static_cast<QKeyEvent*>(event));
        if (character.isEmpty())
            return false;
        const QList<QAction*> actions = menu_->actions();
        const std::vector<QAction*> matches = ActionsBeginningWith(actions, character);
        if (matches.empty()) {
            QApplication::beep();
        } else if (matches.size() > 1) {
            menu_->setActiveAction(NextMatch(matches, actions, menu_->activeAction()));
        } else {
            // One match: as if it were highlighted and Enter pressed, which
            // runs a command and opens a submenu.
            menu_->setActiveAction(matches.front());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu_, &enter);
        }
        return true;
    }

private:
    QMenu* menu_;
};

} // namespace

bool HandleMenuBarLetter(QMenuBar& bar, const QKeyEvent& event)
{
    // With the bar focused from the keyboard (F10, Alt alone) a letter
    // alone picks a heading; elsewhere Alt must be held.
    if ((!(event.modifiers() & Qt::AltModifier) && !bar.hasFocus()) || (event.modifiers() & Qt::ControlModifier))
        return false;
    const QString character = TypedCharacter(event);
    if (character.isEmpty())
        return false;
    const std::vector<QAction*> matches = ActionsBeginningWith(bar.actions(), character);
    if (matches.empty()) {
        QApplication::beep();
        return true;
    }
    bar.setActiveAction(matches.front());
    // The heading opens with its first row highlighted, which the menu
    // announces to assistive technology, as a heading opened by its letter
    // does on the desktop. Down is the road the keyboard takes to it: it
    // highlights without opening a submenu the row may have.
    if (QMenu* menu = matches.front()->menu(); menu != nullptr && menu->isVisible() && menu->activeAction() == nullptr) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(menu, &down);
    }
    return true;
}

void WatchMenuLetters(QMenu& menu)
{
    new LetterWatcher(&menu);
    for (QAction* action : menu.actions())
        if (action->menu() != nullptr)
            WatchMenuLetters(*action->menu());
}
