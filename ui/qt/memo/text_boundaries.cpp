/*
 * Answers accessibility queries for characters, words, sentences, visual lines and paragraphs at a
 * UTF-16 position of the whole text, returning UTF-16 ranges. Each query turns the position into a
 * byte offset through positions_, reads only a bounded stretch around it (a grapheme window, a
 * word window, a paragraph or its piece between chunk edges, or the layout's visual line), and
 * maps the answer back with positions_. Before and After build on At: they take the unit at the
 * position, look just outside its ends, and keep a neighbour only if it neither overlaps nor
 * repeats that unit.
 */
#include "ui/qt/memo/text_boundaries.h"

#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/view.h"

#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Longest grapheme cluster looked at, in units; longer ones are cut.
constexpr int GraphemeWindow = 128;
// Units read at a time while skipping spaces between words.
constexpr int SkipStep = 256;

// The answer where no unit is found: an empty range that still tells the client where it stands.
Utf16Range Empty(int position)
{
    return {position, position};
}

} // namespace

// ---- one unit at a position ----

Utf16Range MemoTextBoundaries::At(int position, QAccessible::TextBoundaryType type) const
{
    const int count = positions_.Count();
    // Out-of-range positions are clamped, so a position past the end asks about the text's end.
    position = std::clamp(position, 0, count);
    switch (type) {
    case QAccessible::CharBoundary:
        return CharacterAt(position);
    case QAccessible::WordBoundary:
        return WordAt(position);
    case QAccessible::SentenceBoundary:
        return SentenceAt(position);
    case QAccessible::LineBoundary:
        return LineAt(position);
    case QAccessible::ParagraphBoundary:
        return ParagraphAt(position);
    case QAccessible::NoBoundary:
        break;
    }
    // NoBoundary, like any type not listed, takes the whole text.
    return {0, count};
}

Utf16Range MemoTextBoundaries::CharacterAt(int position) const
{
    // At the text's end the slice is empty; otherwise at most GraphemeWindow units are read, so a
    // longer cluster ends at the slice's end.
    const QString text = positions_.Slice(position, position + std::min(GraphemeWindow, positions_.Count() - position));
    if (text.isEmpty())
        return Empty(position);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const int next = finder.toNextBoundary();
    // From position 0, toNextBoundary gives the cluster's length: an "e" followed by a combining
    // accent gives 2, so {p, p + 2}; -1 (none found) takes the whole slice.
    return {position, position + (next > 0 ? next : int(text.size()))};
}

Utf16Range MemoTextBoundaries::CharacterBefore(int position) const
{
    // The slice reads back at most GraphemeWindow units and never starts before position 0.
    const int from = position - std::min(GraphemeWindow, position);
    const QString text = positions_.Slice(from, position);
    if (text.isEmpty())
        return Empty(position);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    // Stepping back from the slice's end gives the last cluster's start; -1 maps to the slice's
    // start.
    return {from + std::max(0, int(finder.toPreviousBoundary())), position};
}

Utf16Range MemoTextBoundaries::WordAt(int position) const
{
    // The word under a caret at `position`, as the plain-text field's own
    // cursor selects it, within a window of the paragraph around it.
    const TextStore& store = view_.Store();
    const std::size_t offset = positions_.OffsetOf(position);
    const std::size_t paragraphStart = store.ParagraphStart(offset);
    const std::size_t paragraphEnd = store.ParagraphEnd(offset);
    // The window reaches WordWindow bytes each side of the offset, or the paragraph's end when
    // that is nearer; an end inside the paragraph goes through store.CharacterStart.
    const std::size_t from =
        offset - paragraphStart <= WordWindow ? paragraphStart : store.CharacterStart(offset - WordWindow);
    const std::size_t to =
        paragraphEnd - offset <= WordWindow ? paragraphEnd : store.CharacterStart(offset + WordWindow);
    // base turns window positions back into whole-text positions; the caret's position lies in the
    // window because from <= offset <= to.
    const int base = positions_.PositionOf(from);
    QTextDocument document;
    // A document of its own, so that the word selected follows the stock cursor's rules.
    document.setPlainText(view_.Decoded(from, to));
    QTextCursor cursor(&document);
    cursor.setPosition(position - base);
    cursor.select(QTextCursor::WordUnderCursor);
    return {base + cursor.selectionStart(), base + cursor.selectionEnd()};
}

Utf16Range MemoTextBoundaries::SentenceAt(int position) const
{
    // Sentences are looked for only within the paragraph, or its piece for a long one, so a
    // sentence never runs over a paragraph break.
    const auto [from, to] = ParagraphPiece(positions_.OffsetOf(position));
    const int base = positions_.PositionOf(from);
    const QString piece = view_.Decoded(from, to);
    const int inPiece = position - base;
    if (piece.isEmpty())
        return Empty(position);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, piece);
    finder.setPosition(inPiece);
    // At the paragraph's end the caret is in its last sentence.
    const bool startsHere = finder.isAtBoundary() && inPiece < piece.size();
    // Inside a sentence, or at the piece's end, the sentence starts at the previous boundary; -1
    // becomes 0.
    const int start = startsHere ? inPiece : std::max(0, int(finder.toPreviousBoundary()));
    finder.setPosition(start);
    const int end = finder.toNextBoundary();
    // A sentence with no boundary after it runs to the piece's end.
    return {base + start, base + (end > start ? end : int(piece.size()))};
}

Utf16Range MemoTextBoundaries::LineAt(int position) const
{
    MemoLayout& layout = view_.Layout();
    const VisualLine line = layout.LineAt(positions_.OffsetOf(position));
    const std::size_t start = layout.LineStart(line);
    const std::size_t end = layout.LineEnd(line);
    Utf16Range range{positions_.PositionOf(start), positions_.PositionOf(end)};
    // A line wrapped at a space ends before that space: a caret after it
    // would stand at the start of the next line.
    const TextStore& store = view_.Store();
    // Only a line ending inside its paragraph was wrapped; the paragraph's last line keeps its
    // end.
    if (end > start && end < store.ParagraphEnd(start)) {
        const QString last = view_.Decoded(store.CharacterStart(end - 1), end);
        // Only a one-unit character is tested; a surrogate pair is never a space here.
        if (last.size() == 1 && last.at(0).isSpace())
            --range.end;
    }
    return range;
}

Utf16Range MemoTextBoundaries::ParagraphAt(int position) const
{
    const auto [from, to] = ParagraphPiece(positions_.OffsetOf(position));
    return {positions_.PositionOf(from), positions_.PositionOf(to)};
}

std::pair<std::size_t, std::size_t> MemoTextBoundaries::ParagraphPiece(std::size_t offset) const
{
    const TextStore& store = view_.Store();
    const std::size_t start = store.ParagraphStart(offset);
    const std::size_t end = store.ParagraphEnd(offset);
    // A paragraph of at most ParagraphLimit bytes is one piece.
    if (end - start <= ParagraphLimit)
        return {start, end};
    // The paragraph's end belongs to its last piece.
    const std::size_t probe = offset == end ? offset - 1 : offset;
    // A long paragraph's piece is bounded by the chunk edges around the probe, clipped to the
    // paragraph.
    return {std::max(start, store.ChunkEdgeAtOrBefore(probe)), std::min(end, store.ChunkEdgeAfter(probe))};
}

// ---- the unit before and after ----

Utf16Range MemoTextBoundaries::Before(int position, QAccessible::TextBoundaryType type) const
{
    position = std::clamp(position, 0, positions_.Count());
    if (type == QAccessible::NoBoundary)
        return At(position, type);
    if (type == QAccessible::CharBoundary)
        return CharacterBefore(position);
    const Utf16Range at = At(position, type);
    // The default answer: nothing before, an empty range at the unit's start.
    Utf16Range before = Empty(at.start);
    if (type == QAccessible::WordBoundary) {
        const int previous = PreviousWordCharacter(at.start);
        // The word before is the one holding the last non-space character in front of the current
        // word.
        if (previous >= 0)
            before = WordAt(previous);
    } else if (at.start > 0) {
        // The position before a unit's start is in the unit before: a line
        // break, the space a line was wrapped at, or the unit's last character.
        before = At(at.start - 1, type);
    }
    // A neighbour that ends past the unit's start or equals it counts as none, e.g. at position 0
    // or in a single unit.
    return before.end <= at.start && before != at ? before : Empty(at.start);
}

Utf16Range MemoTextBoundaries::After(int position, QAccessible::TextBoundaryType type) const
{
    const int count = positions_.Count();
    position = std::clamp(position, 0, count);
    if (type == QAccessible::NoBoundary)
        return At(position, type);
    const Utf16Range at = At(position, type);
    Utf16Range after = Empty(at.end);
    if (type == QAccessible::WordBoundary) {
        const int next = NextWordCharacter(at.end);
        if (next >= 0)
            after = WordAt(next);
    } else {
        // For every type but words, the unit after is first looked for at this unit's end.
        after = At(at.end, type);
        // A unit's end may still be in it: a paragraph's end, the space a
        // line was wrapped at, an empty paragraph.
        if ((after.start < at.end || after == at) && at.end < count)
            after = At(at.end + 1, type);
    }
    // As in Before: a neighbour overlapping or equal to the unit gives an empty range at its end.
    return after.start >= at.end && after != at ? after : Empty(at.end);
}

int MemoTextBoundaries::NextWordCharacter(int from) const
{
    const int count = positions_.Count();
    // Scans forward SkipStep units at a time and gives up with -1 after SkipLimit units of spaces,
    // bounding the reads for a long blank run.
    for (int skipped = 0; skipped < SkipLimit && from < count; skipped += SkipStep, from += SkipStep) {
        const QString text = positions_.Slice(from, from + std::min(SkipStep, count - from));
        const auto found = std::find_if(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
        if (found != text.end())
            return from + int(found - text.begin());
    }
    return -1;
}

int MemoTextBoundaries::PreviousWordCharacter(int before) const
{
    // Scans backward in the same slices, keeping the last non-space character nearest to `before`;
    // -1 after SkipLimit units or at the text's start.
    for (int skipped = 0; skipped < SkipLimit && before > 0; skipped += SkipStep) {
        const int from = before - std::min(SkipStep, before);
        const QString text = positions_.Slice(from, before);
        for (int i = int(text.size()) - 1; i >= 0; --i) {
            if (!text.at(i).isSpace())
                return from + i;
        }
        before = from;
    }
    return -1;
}
