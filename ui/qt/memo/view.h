#pragma once
// MemoView: the widget behind TMemo, a multi-line plain-text field of our
// own. The text is a TextStore of code-page bytes; only what is on screen is
// decoded and laid out, so a text of gigabytes or a line of megabytes costs
// no more per keystroke or repaint than a short one.
//
// For the user it is the desktop's plain-text field: the same keys, mouse,
// selection, clipboard (plain text only), undo, context menu, input methods
// and accessibility, with the words wrapped at the field's width and one
// alignment for every visual line.
//
// Positions are byte offsets into the store. The caret and the anchor are
// always on a character boundary and never between CR and LF.
//
// The only line break is CR LF: text from outside has every CR LF, lone CR
// and lone LF made CR LF, and Enter and Shift+Enter both type one. A U+2028
// (line separator) or U+2029 (paragraph separator) is an ordinary character,
// no line break: typed or pasted, it is stored as its own bytes (E2 80 A8 or
// E2 80 A9 in UTF-8; "?" where the code page has none), shown as one visible
// mark (visible_separators.h) that the caret passes in one step, and
// copied and read to a screen reader as itself.
//
// The class is split over several files by concern:
//   view.cpp               text, selection, look, painting
//   view_scroll.cpp        the view position and the scroll bar
//   view_keys.cpp          keys: movement, selection, editing keys
//   view_mouse.cpp         mouse, wheel, drag and drop
//   view_editing.cpp       edits and undo
//   view_clipboard.cpp     clipboard, X11 primary selection, context menu
//   view_input_method.cpp  input methods
//   accessible.cpp         the accessibility interface (its own class)

#include "engine/text_store.h"
#include "engine/undo_log.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class MemoLayout;
struct VisualLine;
class QMenu;
class QMimeData;

class MemoView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit MemoView(const CodePage& codePage);
    ~MemoView() override;

    // ---- the text ----
    const TextStore& Store() const { return store_; }
    // Makes `bytes` (CR LF only) the whole text without copying them: caret
    // at the start, first line at the top, undo history empty.
    void SetText(std::string&& bytes, ChunkPlan&& plan = {});
    // The bytes of [from, to) decoded for showing: each CR LF as one '\n'.
    QString Decoded(std::size_t from, std::size_t to) const;

    // ---- caret and selection ----
    std::size_t Caret() const { return selection_.caret; }
    std::size_t Anchor() const { return selection_.anchor; }
    std::size_t SelectionStart() const;
    std::size_t SelectionEnd() const;
    bool HasSelection() const { return selection_.anchor != selection_.caret; }
    // Moves anchor and caret (each brought to a character boundary) and
    // scrolls the caret into view.
    void SetSelection(std::size_t anchor, std::size_t caret);
    void SelectAll();

    // ---- editing as the user does it ----
    // `text` replaces the selection (or goes in at the caret) as one undo
    // step: encoded in the code page ("?" for what it cannot hold), every
    // line break made CR LF, and cut at its first NUL (the text never holds
    // a NUL, as a file's text never does once opened).
    void InsertText(const QString& text, EditKind kind = EditKind::Other);
    void DeleteSelection();
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void ClearUndo();
    void Cut();
    void Copy() const;
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

    // ---- look ----
    void SetAlignment(Qt::Alignment alignment);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetWordWrap(bool wrap);
    // Whether Tab types a tab character (true) or moves the focus (false).
    void SetTabTypesTab(bool value) { tabTypesTab_ = value; }
    // Moves to the top of the text without touching caret or selection.
    void ScrollToStart();

    // ---- geometry, in viewport coordinates ----
    // The stock field's document margin: the gap between the frame and the
    // text on every side.
    static constexpr int DocumentMargin = 4;
    QRect CaretRect() const;
    // The rectangle of the character at `offset` (empty width at the end).
    QRect CharacterRect(std::size_t offset) const;
    // The caret position nearest to `point`.
    std::size_t OffsetAt(QPoint point) const;
    // The visual line at a height in the view, or none where the text ends
    // before it (above the first line, or below the last: belowText).
    std::optional<VisualLine> LineAtHeight(int height, bool* belowText) const;
    // The byte offset of the first character on the top visual line.
    std::size_t TopOffset() const;

    // ---- for the accessibility interface and input methods ----
    QMenu* CreateContextMenu();
    // The visual lines as laid out at the current width (screen readers read
    // by visual line).
    MemoLayout& Layout() const { return *layout_; }

signals:
    // At `offset`, `removed` bytes were replaced by `inserted` bytes.
    void TextChanged(std::size_t offset, std::size_t removed, std::size_t inserted);
    void SelectionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // view_keys.cpp
    void keyPressEvent(QKeyEvent* event) override;
    // view_mouse.cpp
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The wheel over the scroll bar scrolls by lines, as over the text.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // view_clipboard.cpp
    void contextMenuEvent(QContextMenuEvent* event) override;
    // view_input_method.cpp
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // ---- view_editing.cpp ----
    // The one road of every change: replaces [offset, offset + length) with
    // `bytes` in the store, records it for undo, relays out what changed and
    // tells the listeners.
    void Replace(std::size_t offset, std::size_t length, std::string_view bytes, EditKind kind,
                 TextSelection after);
    // The same with the bytes as pieces, which become chunks without a copy.
    void ReplacePieces(std::size_t offset, std::size_t length, const TextSnapshot& bytes, EditKind kind,
                       TextSelection after);
    // `bytes` (the store's, CR LF only, no NUL) replace the selection or go
    // in at the caret as one undo step; the caret goes behind them.
    void InsertBytes(const TextSnapshot& bytes, EditKind kind);
    void AfterChange(std::size_t offset, std::size_t removed, std::size_t inserted);
    // Relays out and shows what an undo or redo changed, and the selection
    // it gives back; nothing when there was no step.
    void ShowUndoStep(const std::optional<UndoResult>& result);
    // The selection after an edit, undo or redo (each end brought to a
    // character boundary: bytes joined by an edit may make one character of
    // what were two), shown and told.
    void SelectAfterEdit(TextSelection selection);
    // New text as the store's bytes; every road of text into the store
    // (typing, paste, drop, input method, accessibility) passes here, and
    // here it ends at its first NUL.
    TextSnapshot Encoded(const QString& text) const;

    // ---- view.cpp ----
    void EnsureCaretVisible();
    void UpdateScrollBar();
    void RestartBlink();
    // Sets anchor and caret (already on character boundaries), shows the
    // caret and tells the listeners. `keepX` keeps the remembered x (Up,
    // Down, Page Up, Page Down).
    void MoveSelection(TextSelection selection, bool keepX = false);
    // Moves the caret to `offset`; with `extend` the anchor stays.
    void MoveCaret(std::size_t offset, bool extend, bool keepX = false);
    // Passes the widget's font, width, alignment and wrapping on to the
    // layout, keeping the top line's byte offset.
    void ApplyLayoutSettings();
    void RepaintCaret();
    // The caret (and the drop caret) inverts what is under `rect`.
    void PaintCaret(QPainter& painter, QRect rect) const;
    // The visual line and x of the caret: while composing, of the
    // composition's own caret.
    std::pair<VisualLine, qreal> CaretPlace() const;
    // Tells a listening input method that the caret, the selection or the
    // text around them changed (only while the view has the focus: the
    // input method works for the focused widget).
    void TellInputMethod(Qt::InputMethodQueries queries = Qt::ImQueryInput) const;

    // ---- view_input_method.cpp ----
    // Before anything else changes the text, the selection or the look,
    // the composition is committed where it was typed: the input method is
    // asked to commit it, and if it does not (it has gone, or there is
    // none), the composition is dropped, as the stock field drops it.
    void CommitPreedit();
    // Takes the composition out of the view (not into the text).
    void DropPreedit();
    // Whether `point` is on the composition, and where in it.
    std::optional<int> PreeditPositionAt(QPoint point) const;

    // ---- view_scroll.cpp: the view position ----
    // Number of whole lines the viewport shows (at least 1).
    int Rows() const;
    // The gap above the first line while it is the top line (the stock
    // field's document margin), else 0.
    int TopGap() const;
    VisualLine TopLine() const;
    // y of `line` in the viewport, when it lies within `limit` lines of the
    // top line; nothing otherwise.
    std::optional<int> LineY(VisualLine line, int limit) const;
    // The furthest the view may scroll down.
    std::size_t MaxTopOffset() const;
    // The stock field's scroll bar page: the lines that fit in the height
    // less both margins and a pixel.
    int PageStepLines() const;
    // Makes the line that holds `offset` the top line (no further than
    // MaxTopOffset()) and repaints.
    void ScrollToOffset(std::size_t offset);
    // Scrolls by `count` visual lines (negative: up); gives how many it went.
    long long ScrollByLines(long long count);
    // The top line again after a relayout or an edit: the line holding the
    // offset the view was last scrolled to.
    void SnapTop();
    void SetTop(std::size_t lineStart);
    void ScrollBarAction(int action);
    int BarValue(std::size_t offset) const;
    std::size_t OffsetOfBarValue(int value) const;

    // ---- view_keys.cpp ----
    bool HandleMovementKey(const QKeyEvent& key);
    bool HandleEditingKey(const QKeyEvent& key);
    bool HandleWordDeletionKey(const QKeyEvent& key);
    void DeleteCharacter(bool forward);
    // How Backspace or Delete taking the character at `offset` joins undo.
    EditKind KeyDeletionKind(std::size_t offset, EditKind kind) const;
    bool HandleTextKey(const QKeyEvent& key);
    // Whether the key is one this field acts on (for ShortcutOverride).
    bool IsOwnKey(const QKeyEvent& key) const;
    // The caret `lines` visual lines away at the remembered x.
    std::size_t VerticalTarget(long long lines, bool* moved = nullptr);
    void LineUpDown(int direction, bool extend);
    void PageUpDown(int direction, bool extend);
    // End on a visual line: before a trailing space at a wrap.
    std::size_t EndOfLine(std::size_t offset);

    // ---- view_mouse.cpp ----
    // A press of the left button at `point`, with or without Shift.
    void PressAt(QPoint point, bool shift);
    // The caret position for a mouse drag at `point`, by character, word
    // or paragraph after a single, double or triple click; nothing when
    // the selection stays as it is.
    std::optional<std::size_t> DragTarget(QPoint point);
    void DragTo(QPoint point);
    void MoveSelectedText(std::size_t offset);
    void SelectUnitAt(QPoint point, bool paragraph);
    void AutoScroll();
    void StartDrag();

    // ---- view_clipboard.cpp ----
    // The selected text as plain text (null without a selection).
    QMimeData* SelectionMimeData() const;
    // Inserts the text `data` holds, if any, as a paste (one undo step).
    void InsertFromMimeData(const QMimeData* data);
    // Puts a non-empty selection on the X11 primary selection, where the
    // platform has one. The key and mouse code call it after the user has
    // changed the selection (not SetSelection: the stock field offers only
    // what the user selects).
    void UpdatePrimarySelection() const;

    TextStore store_;
    UndoLog undo_;
    std::unique_ptr<MemoLayout> layout_;
    TextSelection selection_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool wordWrap_ = true;
    bool tabTypesTab_ = false;

    // The byte offset of the top visual line's first character: the view
    // position. Nothing wraps or counts lines above it.
    std::size_t topOffset_ = 0;
    // The offset the view was last scrolled to; the top line is the line
    // that holds it until the view is scrolled again.
    std::size_t topAnchor_ = 0;
    // Set while the view moves the scroll bar itself.
    bool syncingScrollBar_ = false;
    // Wheel turns smaller than a line, kept until they add up to one.
    int wheelRemainder_ = 0;

    // The caret's x, remembered over Up, Down, Page Up and Page Down; none
    // when the next of them takes the caret's own. It may be left of the
    // text area: a caret there can be, and a new text starts with the stock
    // field's cursor x of 0, the edge of its document margin.
    std::optional<qreal> desiredX_;
    // Page Up and Page Down in a row: the caret's height on screen when
    // paging started (none when the caret was far away), and how far below
    // it Page Down puts the caret once the margin above the first line has
    // scrolled away. Valid while view and caret are where the last page key
    // left them.
    struct PageState {
        bool valid = false;
        std::size_t top = 0;
        std::size_t caret = 0;
        int fraction = 0;
        std::optional<int> caretY;
    };
    PageState page_;
    QBasicTimer blinkTimer_;
    bool caretShown_ = true;

    // Mouse: a drag selects (by word after a double click, by paragraph
    // after a triple click) or moves text.
    QBasicTimer autoScrollTimer_;
    bool selectingByMouse_ = false;
    bool selectingWords_ = false;
    bool selectingParagraphs_ = false;
    std::size_t wordAnchorStart_ = 0;
    std::size_t wordAnchorEnd_ = 0;
    bool mayStartDrag_ = false;
    QPoint pressPoint_;
    QPoint lastMousePoint_;
    // When and where the last double click was, to tell a triple click.
    QElapsedTimer doubleClickTime_;
    QPoint doubleClickPoint_;
    std::size_t dropCaret_ = static_cast<std::size_t>(-1);

    // Input method: the preedit string is laid out at the caret, inside
    // its line, and is never part of the text or of the undo history.
    QString preedit_;
    int preeditCursor_ = 0;
    // The input method may hide the composition's caret.
    bool preeditCursorVisible_ = true;
};
