#pragma once
// MemoAccessible: a MemoView as assistive technologies see it: an editable,
// multi-line text they can read by character, word, sentence, visual line
// and paragraph, whose caret and selection they can follow and set, and
// which they can edit.
//
// Positions are int UTF-16 positions of the text as shown, each CR LF being
// one '\n' (see MemoTextPositions). No call builds the whole text on its
// own: counts and positions come from the store's counts, units from a
// bounded window around the position asked about (MemoTextBoundaries).
//
// Every answer is bounded, so a request costs the same in a 100 MiB text as
// in a small one: a client that asks for a range gets at most
// TextRequestLimit units of it, from its start (a screen reader that asks
// for the whole text after each keystroke gets its first 256 Ki units, and
// asks again from where the answer ended for more); a unit, word, line or
// paragraph longer than that is answered with its true start and end and
// its first TextRequestLimit units. The accessible value is the text's
// start alike. Counts and offsets are never cut.
//
// Edits made through the interface take the view's own editing road, one
// undo step each; the user's caret and selection stay where they were,
// moved along with the text around them.
//
// Text beyond the window has no rectangle: characterRect of a position
// scrolled out of view is empty (the view places only what it shows).

#include "ui/qt/memo/text_boundaries.h"
#include "ui/qt/memo/text_positions.h"

#include <QAccessibleWidget>

class MemoView;

// Gives `view` its accessibility: installs, once per process, the factory
// that answers for every MemoView, and makes the view announce its changes
// while an assistive technology listens. MemoView's constructor calls it.
void InstallMemoAccessibility(MemoView& view);

class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    static constexpr int TextRequestLimit = 256 * 1024;

    explicit MemoAccessible(MemoView* view);

    // ---- the object ----
    QAccessible::State state() const override;
    // The value is the text, cut after TextRequestLimit units.
    QString text(QAccessible::Text type) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // ---- reading ----
    int characterCount() const override;
    // At most TextRequestLimit units from `startOffset` on.
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    // One look for the whole text: font, weight, style and alignment.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // ---- caret and selection ----
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    int selectionCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;

    // ---- geometry, in screen coordinates ----
    QRect characterRect(int offset) const override;
    // The character under `point`, or -1 outside the text area.
    int offsetAtPoint(const QPoint& point) const override;
    // The view scrolls only to follow its caret, which this must not move.
    void scrollToSubstring(int startIndex, int endIndex) override;

    // ---- editing ----
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    MemoView& View() const;
    // Replaces the units [from, to) with `text` as one undo step, keeping the
    // user's caret and selection.
    void Edit(int from, int to, const QString& text);
    QString Answer(Utf16Range range, int* startOffset, int* endOffset) const;
    bool IsShown(std::size_t offset) const;
};
