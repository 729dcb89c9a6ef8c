#pragma once
// One layout unit of MemoLayout, decoded and laid out: a QTextLayout whose
// visual lines sit at a fixed pitch, and the map between the unit's bytes
// and the UTF-16 positions of its text.

#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class CodePage;

// Where a unit's lines start, in the layout's own x. QTextLayout puts no
// caret left of its own x = 0, and the stock field starts its lines at its
// document margin of 4 pixels: so a caret on a line too wide for the field,
// centred or right-aligned, can go up to 4 pixels left of the text area
// there, and here too.
inline constexpr qreal LineIndent = 4;

// Everything a unit's layout depends on apart from its text.
struct UnitLook {
    QFont font;
    qreal width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wrap = true;
    qreal tabStopDistance = 80;
    int lineHeight = 1;
};

// `bytes` (a paragraph or a piece of one) decoded for layout: each
// undecodable byte becomes one escape unit.
QString DecodeUnit(std::string_view bytes, const CodePage& code);

// The direction the text area gives a paragraph that begins with `text`:
// that of its first strong character, left to right when it has none.
Qt::LayoutDirection ParagraphDirection(const QString& text);

// offsets[i] is the byte, from the start of `bytes`, of UTF-16 position i
// of `text` (their decoding), with one entry past the end too. Empty where
// every byte is one UTF-16 unit, as in every single-byte code page and in
// ASCII-only UTF-8.
std::vector<std::uint32_t> ByteMap(std::string_view bytes, const QString& text);

// How a unit's text is wrapped and run, and where its `index`-th line
// goes: every layout that must wrap as a unit does is set up by these.
QTextOption UnitOption(const UnitLook& look, Qt::LayoutDirection direction);
void PlaceLine(QTextLine& line, const UnitLook& look, int index);

// What a double click at `position` of `layout`'s text selects, as UTF-16
// positions; a position at the text's end is taken as a paragraph's end.
std::pair<int, int> WordAround(const QTextLayout& layout, int position);

// The direction the cursor keys take a paragraph that begins with `text` to
// run, as the stock field's do (QTextBlock::textDirection()): that of its
// first strong character, isolated runs included, left to right when it has
// none. It differs from ParagraphDirection only where isolates come first.
Qt::LayoutDirection KeyDirection(const QString& text);

// An input method's composition shown inside a unit: `text` laid out at
// UTF-16 position `position` of the unit's text, drawn with `formats`
// (their starts count from the composition's start).
struct UnitPreedit {
    int position = 0;
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

class LaidOutUnit {
public:
    // Lays out `text`, the decoding of `bytes`, which start at byte `start`
    // of the text; `direction` is the whole paragraph's. A composition, if
    // given, is laid out inside the text, as the stock field lays it out.
    LaidOutUnit(std::size_t start, std::string_view bytes, const QString& text, const UnitLook& look,
                Qt::LayoutDirection direction, const UnitPreedit* preedit = nullptr);

    std::size_t Start() const { return start_; }
    std::size_t End() const { return end_; }
    // Moves the unit by `delta` bytes, for a change of the text in front of it.
    void Shift(std::ptrdiff_t delta);

    const QTextLayout& Layout() const { return layout_; }
    Qt::LayoutDirection Direction() const { return layout_.textOption().textDirection(); }
    int LineCount() const { return layout_.lineCount(); }
    // Positions count the layout's UTF-16 units, a composition's included:
    // the text behind a composition sits its length further on.
    // The position of byte `offset` (Start() to End(), a character's start);
    // the offset where a composition is shown is the composition's start.
    int PositionOf(std::size_t offset) const;
    // The byte offset of `position`; inside a surrogate pair, its
    // character's start; inside a composition, the offset it is shown at.
    std::size_t OffsetOf(int position) const;
    // The next caret position after `position`, stepping over a composition.
    int NextPosition(int position, QTextLayout::CursorMode mode) const;
    // Where a composition's own caret `cursor` units into it stands, or -1
    // when the unit shows none.
    int PreeditPosition(int cursor) const;
    // The visual line holding `position`; at a wrap point the line the wrap starts.
    int LineOf(int position) const;
    // What a double click at `position` selects, as UTF-16 positions; the
    // unit must end its paragraph if `position` is its end.
    std::pair<int, int> WordAround(int position) const;
    // What keeping the unit laid out costs, counted in UTF-16 units.
    std::size_t Weight() const;

    // When the unit was last asked for (the cache's clock).
    std::uint64_t lastUse = 0;

private:
    // Between positions of the text alone and of the layout.
    int LayoutPosition(int textPosition) const;
    int TextPosition(int position) const;

    std::size_t start_;
    std::size_t end_;
    QTextLayout layout_;
    // The composition shown: its start and length, -1 and 0 for none.
    int preeditAt_ = -1;
    int preeditLength_ = 0;
    // ByteMap() of the unit's bytes and text.
    std::vector<std::uint32_t> offsets_;
};
