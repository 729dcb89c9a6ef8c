// MemoView's clipboard, the X11 primary selection and the context menu.
// The clipboard holds plain text only, in both directions.

#include "ui/qt/memo_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString PlainText = QStringLiteral("text/plain");

// A larger copy keeps a snapshot of the text's chunks, which copies nothing
// but holds on to the buffers behind them (all the chunks of a file read in
// share one) until the clipboard lets go. A smaller one copies its bytes, so
// that a word copied does not keep a whole old file in memory.
constexpr std::size_t OwnCopyLimit = std::size_t{1} << 20;

// The selection on the clipboard as the bytes it was when copied, decoded
// only when someone asks for the text: a copy of 100 MB is as quick as one
// of a word, and only a paste pays for the decoding.
class SelectedTextMimeData : public QMimeData {
public:
    SelectedTextMimeData(const TextStore& store, std::size_t from, std::size_t to) : codePage_(store.Code())
    {
        if (to - from <= OwnCopyLimit) {
            bytes_ = store.Read(from, to - from);
        } else {
            snapshot_ = store.Snapshot();
            from_ = from;
            to_ = to;
        }
    }
    QStringList formats() const override { return {PlainText}; }
    bool hasFormat(const QString& mimeType) const override { return mimeType == PlainText; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != PlainText)
            return {};
        if (type.id() == QMetaType::QByteArray)
            return Text().toUtf8();
        return Text();
    }

private:
    std::vector<std::string_view> Pieces() const;
    QString Text() const;

    const CodePage& codePage_;
    std::string bytes_;
    TextSnapshot snapshot_;
    std::size_t from_ = 0;
    std::size_t to_ = 0;
};

std::vector<std::string_view> SelectedTextMimeData::Pieces() const
{
    // A small selection has no snapshot.
    if (snapshot_.Pieces().empty())
        return {bytes_};
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (const std::string_view piece : snapshot_.Pieces()) {
        const std::size_t end = start + piece.size();
        if (end > from_ && start < to_) {
            const std::size_t first = std::max(start, from_) - start;
            pieces.push_back(piece.substr(first, std::min(end, to_) - start - first));
        }
        start = end;
    }
    return pieces;
}

// As the text area shows the bytes, with each CR LF as one '\n'. Chunk edges
// never split a character or a CR LF, so the pieces decode one by one.
QString SelectedTextMimeData::Text() const
{
    const std::vector<std::string_view> pieces = Pieces();
    std::vector<std::size_t> lengths;
    std::size_t total = 0;
    for (const std::string_view piece : pieces)
        total += lengths.emplace_back(codePage_.DecodedLength(piece, LineBreaks::Paragraphs));
    QString text(static_cast<qsizetype>(total), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        codePage_.Decode(pieces[i], out, LineBreaks::Paragraphs);
        out += lengths[i];
    }
    return text;
}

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
    InsertFromMimeData(QGuiApplication::clipboard()->mimeData(mode));
}

QMimeData* MemoView::SelectionMimeData() const
{
    if (!HasSelection())
        return nullptr;
    return new SelectedTextMimeData(store_, SelectionStart(), SelectionEnd());
}

void MemoView::InsertFromMimeData(const QMimeData* data)
{
    if (HoldsText(data))
        InsertText(data->text());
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
