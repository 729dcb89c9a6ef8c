// MemoView's keys: moving the caret, selecting, and the editing keys, bound
// as the platform binds them for its plain-text field (QKeySequence's
// standard keys), so each key does here what it did in the stock field.

#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/view.h"
#include "ui/qt/virtual_keys.h"

#include <QKeyEvent>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace {

enum class Motion {
    PreviousChar,
    NextChar,
    PreviousWord,
    NextWord,
    PreviousLine,
    NextLine,
    LineStart,
    LineEnd,
    ParagraphStart,
    ParagraphEnd,
    TextStart,
    TextEnd,
    PreviousPage,
    NextPage,
};

struct MotionKey {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    Motion motion;
};

constexpr MotionKey MotionKeys[] = {
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Motion::PreviousChar},
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Motion::NextChar},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Motion::PreviousWord},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Motion::NextWord},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Motion::PreviousLine},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Motion::NextLine},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Motion::LineStart},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Motion::LineEnd},
    {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, Motion::ParagraphStart},
    {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, Motion::ParagraphEnd},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Motion::TextStart},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Motion::TextEnd},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Motion::PreviousPage},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Motion::NextPage},
};

// The editing keys that are standard keys; Backspace, Tab and typing are
// recognised by key and text.
constexpr QKeySequence::StandardKey EditingKeys[] = {
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::Cut,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::SelectAll,
    QKeySequence::Delete,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::InsertParagraphSeparator,
    QKeySequence::InsertLineSeparator,
};

// With Ctrl held, a letter key works by its place on the keyboard, as the
// menu's shortcuts do: Ctrl+Я undoes where Я sits on Z. Null when the event
// needs no change.
std::unique_ptr<QKeyEvent> LatinByPlace(const QKeyEvent& event)
{
    const bool latinLetter = event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z;
    if (!(event.modifiers() & Qt::ControlModifier) || latinLetter)
        return nullptr;
    const unsigned key = VirtualKeyOf(event);
    if (key < 'A' || key > 'Z')
        return nullptr;
    return std::make_unique<QKeyEvent>(event.type(), static_cast<int>(key), event.modifiers(), event.nativeScanCode(),
                                       event.nativeVirtualKey(), event.nativeModifiers(), event.text(),
                                       event.isAutoRepeat());
}

// Text a key types: not with Ctrl alone (Ctrl+Alt is AltGr on many
// layouts), and not a control character other than tab.
bool TypesText(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.isEmpty() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier)
        return false;
    const QChar first = text.front();
    if (first.isSurrogate() && !(text.size() > 1 && first.isHighSurrogate() && text[1].isLowSurrogate()))
        return false;
    return first == QLatin1Char('\t') || first.category() != QChar::Other_Control;
}

// The movement `key` asks for; `extend` tells whether it selects.
const MotionKey* FindMotion(const QKeyEvent& key, bool* extend)
{
    for (const MotionKey& motion : MotionKeys) {
        if (key.matches(motion.move) || key.matches(motion.select)) {
            *extend = key.matches(motion.select);
            return &motion;
        }
    }
    return nullptr;
}

// Left and Right go by the order of the text, not by the screen, as in the
// stock field (whose cursors move in Qt::LogicalMoveStyle): back and forward
// in a left-to-right paragraph, the other way round in a right-to-left one,
// whatever run the caret is in. So does Ctrl with them.
Motion InParagraphDirection(Motion motion, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft)
        return motion;
    switch (motion) {
    case Motion::PreviousChar: return Motion::NextChar;
    case Motion::NextChar: return Motion::PreviousChar;
    case Motion::PreviousWord: return Motion::NextWord;
    case Motion::NextWord: return Motion::PreviousWord;
    default: return motion;
    }
}

bool IsBackspace(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Backspace &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool IsTab(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Tab && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

void MemoView::keyPressEvent(QKeyEvent* event)
{
    const std::unique_ptr<QKeyEvent> latin = LatinByPlace(*event);
    const QKeyEvent& key = latin ? *latin : *event;
    // Paging in a row keeps its state; any other key ends it, but not a
    // modifier pressed on its own (Shift held down for Shift+Page Up).
    const bool modifierOnly = key.key() == Qt::Key_Shift || key.key() == Qt::Key_Control ||
                              key.key() == Qt::Key_Alt || key.key() == Qt::Key_Meta || key.key() == Qt::Key_AltGr;
    // A key the input method let through acts on the text, not on a
    // composition still shown.
    if (!modifierOnly)
        CommitPreedit();
    if (!modifierOnly && !key.matches(QKeySequence::MoveToNextPage) && !key.matches(QKeySequence::MoveToPreviousPage) &&
        !key.matches(QKeySequence::SelectNextPage) && !key.matches(QKeySequence::SelectPreviousPage))
        page_.valid = false;
    const TextSelection before = selection_;
    if (HandleMovementKey(key) || HandleEditingKey(key) || HandleTextKey(key)) {
        if (selection_ != before)
            UpdatePrimarySelection();
        event->accept();
        return;
    }
    event->ignore();
}

bool MemoView::IsOwnKey(const QKeyEvent& event) const
{
    const std::unique_ptr<QKeyEvent> latin = LatinByPlace(event);
    const QKeyEvent& key = latin ? *latin : event;
    // Ctrl+C belongs to the window's menu (it centres the text); the menu
    // sees it first, and no shortcut of the window may be kept from it.
    if ((key.modifiers() & Qt::ControlModifier) && key.key() == Qt::Key_C)
        return false;
    for (const MotionKey& motion : MotionKeys)
        if (key.matches(motion.move) || key.matches(motion.select))
            return true;
    for (QKeySequence::StandardKey editing : EditingKeys)
        if (key.matches(editing))
            return true;
    return IsBackspace(key) || IsTab(key) || TypesText(key);
}

// ---- movement ----

bool MemoView::HandleMovementKey(const QKeyEvent& key)
{
    bool extend = false;
    const MotionKey* found = FindMotion(key, &extend);
    if (found == nullptr)
        return false;
    const std::size_t caret = selection_.caret;
    const bool collapse = HasSelection() && !extend;
    switch (InParagraphDirection(found->motion, layout_->DirectionAt(caret))) {
    case Motion::PreviousChar:
        MoveCaret(collapse ? SelectionStart() : layout_->PreviousCursorPosition(caret, QTextLayout::SkipCharacters),
                  extend);
        break;
    case Motion::NextChar:
        MoveCaret(collapse ? SelectionEnd() : layout_->NextCursorPosition(caret, QTextLayout::SkipCharacters), extend);
        break;
    case Motion::PreviousWord: MoveCaret(layout_->PreviousCursorPosition(caret, QTextLayout::SkipWords), extend); break;
    case Motion::NextWord: MoveCaret(layout_->NextCursorPosition(caret, QTextLayout::SkipWords), extend); break;
    case Motion::PreviousLine: LineUpDown(-1, extend); break;
    case Motion::NextLine: LineUpDown(1, extend); break;
    case Motion::LineStart: MoveCaret(layout_->LineStart(layout_->LineAt(caret)), extend); break;
    case Motion::LineEnd: MoveCaret(EndOfLine(caret), extend); break;
    case Motion::ParagraphStart: MoveCaret(store_.ParagraphStart(caret), extend); break;
    case Motion::ParagraphEnd: MoveCaret(store_.ParagraphEnd(caret), extend); break;
    case Motion::TextStart: MoveCaret(0, extend); break;
    case Motion::TextEnd: MoveCaret(store_.Size(), extend); break;
    case Motion::PreviousPage: PageUpDown(-1, extend); break;
    case Motion::NextPage: PageUpDown(1, extend); break;
    }
    return true;
}

// On the first or last line Up and Down do nothing at all, and with Shift
// they select to the start or end of the text.
void MemoView::LineUpDown(int direction, bool extend)
{
    bool moved = false;
    const std::size_t target = VerticalTarget(direction, &moved);
    if (moved)
        MoveCaret(target, extend, true);
    else if (extend)
        MoveCaret(direction > 0 ? store_.Size() : 0, true);
}

std::size_t MemoView::VerticalTarget(long long lines, bool* moved)
{
    const std::size_t caret = selection_.caret;
    if (!desiredX_)
        desiredX_ = layout_->CursorX(caret);
    long long went = 0;
    const VisualLine target = layout_->Move(layout_->LineAt(caret), lines, &went);
    if (moved != nullptr)
        *moved = went != 0;
    return went == 0 ? caret : layout_->OffsetAtX(target, *desiredX_);
}

// Page Up and Page Down scroll a screenful of lines and take the caret
// along, as the stock field does: it comes back to the height on screen it
// had when paging started (Page Down a little lower once the margin above
// the first line has scrolled away). Where the view stops at the end the
// caret keeps its line on screen; where the view cannot move at all it goes
// a screenful, to the first or last line at most.
void MemoView::PageUpDown(int direction, bool extend)
{
    const int pitch = layout_->LineHeight();
    const std::size_t caret = selection_.caret;
    if (!desiredX_)
        desiredX_ = layout_->CursorX(caret);
    if (!(page_.valid && page_.top == topOffset_ && page_.caret == caret))
        page_ = {false, 0, 0, 0, LineY(layout_->LineAt(caret), 4 * Rows())};
    long long lines = Rows();
    if (direction > 0 && TopGap() > 0) {
        const int below = std::max(0, viewport()->height() - TopGap());
        lines = std::max(1, below / pitch);
        page_.fraction = below % pitch;
    }
    const long long scrolled = ScrollByLines(direction * lines);
    std::size_t target = caret;
    if (scrolled == 0) {
        bool moved = false;
        target = VerticalTarget(direction * Rows(), &moved);
        // Nothing to move: the selection stays as it is.
        if (!moved)
            return;
    } else if (!page_.caretY || (direction > 0 && scrolled < lines)) {
        target = VerticalTarget(direction * scrolled);
    } else {
        const int y = *page_.caretY + (direction > 0 ? page_.fraction : 0) - TopGap();
        const long long row = y >= 0 ? y / pitch : -((-y + pitch - 1) / pitch);
        target = layout_->OffsetAtX(layout_->Move(TopLine(), row), *desiredX_);
    }
    MoveCaret(target, extend, true);
    page_ = {true, topOffset_, selection_.caret, page_.fraction, page_.caretY};
}

std::size_t MemoView::EndOfLine(std::size_t offset)
{
    const VisualLine line = layout_->LineAt(offset);
    const std::size_t start = layout_->LineStart(line);
    const std::size_t end = layout_->LineEnd(line);
    if (end == store_.Size() || store_.At(end) == '\r' || end == start)
        return end;
    // A line that wraps after a space ends in front of it; one cut inside a
    // word ends where the next line starts (the caret shows there).
    const std::size_t last = store_.CharacterStart(end - 1);
    return Decoded(last, end).trimmed().isEmpty() ? last : end;
}

// ---- editing keys ----

// Backspace takes one character back, not one grapheme: a combining mark
// goes alone, a CR LF and an escaped byte are one character each. Delete
// takes the grapheme ahead. Either takes the selection when there is one.
void MemoView::DeleteCharacter(bool forward)
{
    // The caret's x is taken afresh for Up and Down even when nothing goes,
    // as in the stock field.
    desiredX_.reset();
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    const std::size_t caret = selection_.caret;
    if (forward) {
        const std::size_t to = layout_->NextCursorPosition(caret, QTextLayout::SkipCharacters);
        if (to > caret)
            Replace(caret, to - caret, {}, KeyDeletionKind(caret, EditKind::DeleteForward), {caret, caret});
    } else if (caret > 0) {
        const std::size_t from = store_.CharacterStart(caret - 1);
        Replace(from, caret - from, {}, KeyDeletionKind(from, EditKind::DeleteBack), {from, from});
    }
}

// A line break taken by Backspace or Delete is an undo step of its own, as
// in the stock field; characters taken one after another are one step.
EditKind MemoView::KeyDeletionKind(std::size_t offset, EditKind kind) const
{
    return offset < store_.Size() && store_.At(offset) == '\r' ? EditKind::Other : kind;
}

bool MemoView::HandleEditingKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Undo)) {
        Undo();
    } else if (key.matches(QKeySequence::Redo)) {
        Redo();
    } else if (key.matches(QKeySequence::Cut)) {
        Cut();
    } else if (key.matches(QKeySequence::Copy)) {
        Copy();
    } else if (key.matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
    } else if (key.matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (key.matches(QKeySequence::InsertParagraphSeparator) ||
               key.matches(QKeySequence::InsertLineSeparator)) {
        // The file knows one line break only.
        InsertText(QStringLiteral("\n"), EditKind::Other);
    } else if (IsBackspace(key)) {
        DeleteCharacter(false);
    } else if (key.matches(QKeySequence::Delete)) {
        DeleteCharacter(true);
    } else {
        return HandleWordDeletionKey(key);
    }
    return true;
}

// Ctrl+Backspace and Ctrl+Delete take a word (or the selection); the
// platform's delete-to-end-of-line key takes from the anchor to the end of
// the caret's paragraph.
bool MemoView::HandleWordDeletionKey(const QKeyEvent& key)
{
    std::size_t from = SelectionStart();
    std::size_t to = SelectionEnd();
    if (key.matches(QKeySequence::DeleteStartOfWord)) {
        if (!HasSelection())
            from = layout_->PreviousCursorPosition(selection_.caret, QTextLayout::SkipWords);
    } else if (key.matches(QKeySequence::DeleteEndOfWord)) {
        if (!HasSelection())
            to = layout_->NextCursorPosition(selection_.caret, QTextLayout::SkipWords);
    } else if (key.matches(QKeySequence::DeleteEndOfLine)) {
        const std::size_t end = store_.ParagraphEnd(selection_.caret);
        from = std::min(selection_.anchor, end);
        to = std::max(selection_.anchor, end);
    } else {
        return false;
    }
    desiredX_.reset();
    if (to > from)
        Replace(from, to - from, {}, EditKind::Other, {from, from});
    return true;
}

// ---- typing ----

bool MemoView::HandleTextKey(const QKeyEvent& key)
{
    if (IsTab(key)) {
        // Reached only when the focus had nowhere else to go, or tabs are
        // typed: either way the stock field types one.
        InsertText(QStringLiteral("\t"), EditKind::Typing);
        return true;
    }
    if (!TypesText(key))
        return false;
    InsertText(key.text(), EditKind::Typing);
    return true;
}
