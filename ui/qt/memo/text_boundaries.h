#pragma once
// MemoTextBoundaries: the characters, words, sentences, visual lines and
// paragraphs of a MemoView's text around a UTF-16 position, as a screen
// reader asks for them when it reads by unit.
//
// What counts as a unit follows the desktop's plain-text field:
// - a character is a grapheme cluster starting at the position;
// - a word is the word under the caret: a run of letters and digits or a
//   run of punctuation; a position in the spaces after a word gives that
//   word, in the spaces that start a paragraph an empty unit;
// - a sentence is one of the paragraph's sentences (trailing spaces
//   included, the line break not);
// - a line is a visual line as wrapped on screen, less the one space the
//   line was broken at;
// - a paragraph runs up to its line break.
//
// Each answer reads a bounded window of the text around the position, never
// the whole text or a whole long paragraph: words are looked for within
// WordWindow bytes either side, a paragraph longer than ParagraphLimit bytes
// is served in pieces cut at the store's chunk edges (its sentences within
// the piece), and a search for the next or previous word gives up after
// SkipLimit units of spaces.

#include "ui/qt/memo/text_positions.h"

#include <QAccessible>

#include <cstddef>
#include <utility>

class MemoView;

class MemoTextBoundaries {
public:
    static constexpr std::size_t WordWindow = 1024;
    static constexpr std::size_t ParagraphLimit = 64 * 1024;
    static constexpr int SkipLimit = 64 * 1024;

    explicit MemoTextBoundaries(MemoView& view) : view_(view), positions_(view) {}

    // The unit of `type` holding `position` (clamped into the text).
    Utf16Range At(int position, QAccessible::TextBoundaryType type) const;
    // The unit before the one holding `position`; empty at the text's start.
    Utf16Range Before(int position, QAccessible::TextBoundaryType type) const;
    // The unit after the one holding `position`; empty at the text's end.
    Utf16Range After(int position, QAccessible::TextBoundaryType type) const;

private:
    Utf16Range CharacterAt(int position) const;
    Utf16Range CharacterBefore(int position) const;
    Utf16Range WordAt(int position) const;
    Utf16Range SentenceAt(int position) const;
    Utf16Range LineAt(int position) const;
    Utf16Range ParagraphAt(int position) const;
    // The bytes of the paragraph holding `offset`, or of its piece when the
    // paragraph is too long to be served whole.
    std::pair<std::size_t, std::size_t> ParagraphPiece(std::size_t offset) const;
    // The first position at or after `from` (forward) or the last before it
    // (backward) holding neither a space nor a line break; -1 if none is
    // found within SkipLimit units.
    int NextWordCharacter(int from) const;
    int PreviousWordCharacter(int before) const;

    MemoView& view_;
    MemoTextPositions positions_;
};
