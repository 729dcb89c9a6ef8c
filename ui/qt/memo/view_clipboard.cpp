// MemoView's clipboard, the X11 primary selection and the context menu.
// The clipboard holds plain text only, in both directions.

#include "ui/qt/memo/view.h"

#include "engine/outside_text.h"
#include "ui/qt/selected_text_mime_data.h"
#include "ui/qt/x11_selection_server.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

#include <functional>

namespace {

// Qt crashes pasting an empty clipboard on some desktops: only text that is
// there counts. Our own copy is never empty and is not decoded to find out.
bool HoldsText(const QMimeData* data)
{
    if (data == nullptr)
        return false;
    if (dynamic_cast<const SelectedTextMimeData*>(data) != nullptr)
        return true;
    return data->hasText() && !data->text().isEmpty();
}

// ---- the context menu ----

// The stock field's items, their texts in its translation context, so that
// a loaded Qt translation translates ours too.
struct MenuItem {
    const char* name;
    const char* icon;
    const char* text;
    // The key shown beside the text, where that key does the same here.
    QKeySequence::StandardKey key;
};

const char* const MenuContext = "QWidgetTextControl";

const MenuItem UndoItem{"edit-undo", "edit-undo", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo"),
                        QKeySequence::Undo};
const MenuItem RedoItem{"edit-redo", "edit-redo", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo"),
                        QKeySequence::Redo};
const MenuItem CutItem{"edit-cut", "edit-cut", QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t"), QKeySequence::Cut};
// No key for Copy: Ctrl+C belongs to the window's menu here (it centres the
// text), so showing it would promise what the key does not do.
const MenuItem CopyItem{"edit-copy", "edit-copy", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy"),
                        QKeySequence::UnknownKey};
const MenuItem PasteItem{"edit-paste", "edit-paste", QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste"),
                         QKeySequence::Paste};
const MenuItem DeleteItem{"edit-delete", "edit-delete", QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete"),
                          QKeySequence::UnknownKey};
const MenuItem SelectAllItem{"select-all", "edit-select-all", QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All"),
                             QKeySequence::SelectAll};

void AddItem(QMenu& menu, const MenuItem& item, bool enabled, std::function<void()> run)
{
    QString text = QCoreApplication::translate(MenuContext, item.text);
    const QString key = QKeySequence(item.key).toString(QKeySequence::NativeText);
    if (!key.isEmpty() && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        text += u'\t' + key;
    QAction* action = menu.addAction(text);
    action->setObjectName(QLatin1String(item.name));
    action->setIcon(QIcon::fromTheme(QLatin1String(item.icon)));
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &menu, std::move(run));
}

} // namespace

// ---- the clipboard ----

void MemoView::Cut()
{
    CommitPreedit();
    if (!HasSelection())
        return;
    Copy();
    DeleteSelection();
}

void MemoView::Copy() const
{
    if (HasSelection())
        QGuiApplication::clipboard()->setMimeData(SelectionMimeData(), QClipboard::Clipboard);
}

void MemoView::Paste(QClipboard::Mode mode)
{
    CommitPreedit();
    InsertFromMimeData(QGuiApplication::clipboard()->mimeData(mode));
}

QMimeData* MemoView::SelectionMimeData() const
{
    if (!HasSelection())
        return nullptr;
    // Another program reading a large copy gets it in increments it takes
    // quickly (x11_selection_server.h).
    ServeLargeSelectionsInIncrements();
    return new SelectedTextMimeData(store_, SelectionStart(), SelectionEnd());
}

void MemoView::InsertFromMimeData(const QMimeData* data)
{
    // This program's own copy in the same code page holds the store's bytes
    // already: they go in as they are, sharing the copied chunks.
    // (Held here: the clipboard may let go of its data during the edit.)
    const auto* own = dynamic_cast<const SelectedTextMimeData*>(data);
    if (own != nullptr && &own->Code() == &store_.Code()) {
        const TextSnapshot bytes = own->Bytes();
        return InsertBytes(bytes, EditKind::Other);
    }
    // Another program's text is fetched once (each fetch carries all of it
    // over the display connection), and only text that is there counts.
    if (data == nullptr || !data->hasText())
        return;
    // Most toolkits offer their UTF-8 under this name as well, and Qt gives
    // those bytes as they are: a UTF-8 text then needs no UTF-16 copy on the
    // way. (X11 text under the name UTF8_STRING, xclip's only one, Qt
    // always decodes.)
    const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");
    if (&store_.Code() == &Utf8CodePage() && data->hasFormat(utf8Text)) {
        const QByteArray bytes = data->data(utf8Text);
        if (!bytes.isEmpty())
            InsertBytes(StoreBytesOfUtf8({bytes.constData(), static_cast<std::size_t>(bytes.size())}), EditKind::Other);
        return;
    }
    const QString text = data->text();
    if (!text.isEmpty())
        InsertText(text);
}

void MemoView::UpdatePrimarySelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(SelectionMimeData(), QClipboard::Selection);
}

// ---- the context menu ----

QMenu* MemoView::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    AddItem(*menu, UndoItem, CanUndo(), [this] { Undo(); });
    AddItem(*menu, RedoItem, CanRedo(), [this] { Redo(); });
    menu->addSeparator();
    AddItem(*menu, CutItem, HasSelection(), [this] { Cut(); });
    AddItem(*menu, CopyItem, HasSelection(), [this] { Copy(); });
    AddItem(*menu, PasteItem, HoldsText(QGuiApplication::clipboard()->mimeData()), [this] { Paste(); });
    AddItem(*menu, DeleteItem, HasSelection(), [this] { DeleteSelection(); });
    menu->addSeparator();
    AddItem(*menu, SelectAllItem, !store_.Empty(), [this] { SelectAll(); });
    return menu;
}

void MemoView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}
