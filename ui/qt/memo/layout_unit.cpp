#include "ui/qt/memo/layout_unit.h"

#include "ui/qt/memo/visible_separators.h"
#include "vcl/code_page.h"

#include <QTextOption>

#include <algorithm>

namespace {

// A laid-out QTextLayout keeps its shaped glyphs, about 40 bytes a
// character, plus a fixed part worth about this many characters.
constexpr std::size_t UnitOverhead = 16;

// The characters a double click treats as punctuation: runs of them are
// words of their own, apart from the letters around them.
bool IsSeparator(QChar c)
{
    const char16_t u = c.unicode();
    const bool punctuation = (u >= '!' && u <= '/') || (u >= ':' && u <= '@') || (u >= '[' && u <= '`') ||
                             (u >= '{' && u <= '~');
    return punctuation && u != '_';
}

bool IsSpace(QChar c) { return c.isSpace(); }

// The UTF-8 length of one UTF-16 unit that is not half of a surrogate pair.
// Our UTF-8 decoding gives a lone surrogate only as the escape of one
// undecodable byte.
std::uint32_t Utf8Length(char16_t u)
{
    if (u < 0x80 || QChar::isSurrogate(u))
        return 1;
    return u < 0x800 ? 2 : 3;
}

} // namespace

QString DecodeUnit(std::string_view bytes, const CodePage& code)
{
    QString text(static_cast<qsizetype>(code.DecodedLength(bytes, LineBreaks::Paragraphs)), Qt::Uninitialized);
    code.Decode(bytes, reinterpret_cast<char16_t*>(text.data()), LineBreaks::Paragraphs);
    return text;
}

Qt::LayoutDirection ParagraphDirection(const QString& text)
{
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

std::vector<std::uint32_t> ByteMap(std::string_view bytes, const QString& text)
{
    const qsizetype length = text.size();
    std::vector<std::uint32_t> offsets;
    if (static_cast<std::size_t>(length) == bytes.size())
        return offsets;
    // Only UTF-8 decodes bytes to fewer units: map each unit to its byte.
    offsets.resize(static_cast<std::size_t>(length) + 1);
    std::uint32_t byte = 0;
    for (qsizetype i = 0; i < length; ++i) {
        offsets[i] = byte;
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < length && text[i + 1].isLowSurrogate()) {
            offsets[++i] = byte;
            byte += 4;
        } else {
            byte += Utf8Length(u);
        }
    }
    offsets[length] = byte;
    return offsets;
}

Qt::LayoutDirection KeyDirection(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirL: return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Qt::RightToLeft;
        default: break;
        }
    }
    return Qt::LeftToRight;
}

QTextOption UnitOption(const UnitLook& look, Qt::LayoutDirection direction)
{
    QTextOption option(look.alignment);
    option.setWrapMode(look.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(look.tabStopDistance);
    // Explicit, so that a unit cut from the middle of a paragraph runs the
    // way the paragraph does instead of guessing from its own first letter.
    option.setTextDirection(direction);
    return option;
}

void PlaceLine(QTextLine& line, const UnitLook& look, int index)
{
    line.setLineWidth(look.width);
    // A fixed pitch: a line with a taller fallback font is no taller.
    line.setPosition(QPointF(LineIndent, qreal(index) * look.lineHeight));
}

std::pair<int, int> WordAround(const QTextLayout& layout, int position)
{
    const QString& text = layout.text();
    const int length = static_cast<int>(text.size());
    const int p = std::clamp(position, 0, length);
    // At a paragraph's end behind a space or punctuation nothing is selected.
    if (p == length && (length == 0 || IsSpace(text[length - 1]) || IsSeparator(text[length - 1])))
        return {p, p};
    // The word that starts at or before the character after the click, so
    // a click in spaces takes the word in front of them.
    const int start = p == 0 ? 0 : layout.previousCursorPosition(std::min(p + 1, length), QTextLayout::SkipWords);
    int end = start;
    if (end < length && IsSeparator(text[end])) {
        while (end < length && IsSeparator(text[end]))
            ++end;
    } else {
        while (end < length && !IsSpace(text[end]) && !IsSeparator(text[end]))
            ++end;
    }
    return {start, end};
}

LaidOutUnit::LaidOutUnit(std::size_t start, std::string_view bytes, const QString& text, const UnitLook& look,
                         Qt::LayoutDirection direction, const UnitPreedit* preedit)
    : start_(start), end_(start + bytes.size()), offsets_(ByteMap(bytes, text))
{
    layout_.setText(WithVisibleSeparators(text));
    layout_.setFont(look.font);
    layout_.setTextOption(UnitOption(look, direction));
    if (preedit != nullptr && !preedit->text.isEmpty()) {
        preeditAt_ = std::clamp(preedit->position, 0, static_cast<int>(text.size()));
        preeditLength_ = static_cast<int>(preedit->text.size());
        layout_.setPreeditArea(preeditAt_, preedit->text);
        // The input method's formats, in the layout's positions, as the
        // stock field gives them to its layout.
        QList<QTextLayout::FormatRange> formats = preedit->formats;
        for (QTextLayout::FormatRange& range : formats)
            range.start += preeditAt_;
        layout_.setFormats(formats);
    }
    // Without its glyphs kept, every cursorToX() and draw() shapes the whole
    // unit again: tens of microseconds each in a unit of 16 KiB.
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    for (int index = 0;; ++index) {
        QTextLine line = layout_.createLine();
        if (!line.isValid())
            break;
        PlaceLine(line, look, index);
    }
    layout_.endLayout();
}

void LaidOutUnit::Shift(std::ptrdiff_t delta)
{
    start_ += delta;
    end_ += delta;
}

int LaidOutUnit::PositionOf(std::size_t offset) const
{
    const std::size_t within = std::min(offset, end_) - std::min(offset, start_);
    int position = static_cast<int>(within);
    if (!offsets_.empty())
        position = static_cast<int>(std::lower_bound(offsets_.begin(), offsets_.end(), within) - offsets_.begin());
    return LayoutPosition(position);
}

std::size_t LaidOutUnit::OffsetOf(int position) const
{
    position = TextPosition(position);
    const int length = static_cast<int>(layout_.text().size());
    const int clamped = std::clamp(position, 0, length);
    return start_ + (offsets_.empty() ? static_cast<std::size_t>(clamped) : offsets_[clamped]);
}

int LaidOutUnit::NextPosition(int position, QTextLayout::CursorMode mode) const
{
    // From the composition's offset the next step is the text's, behind it.
    if (preeditAt_ >= 0 && position == preeditAt_)
        position += preeditLength_;
    return layout_.nextCursorPosition(position, mode);
}

int LaidOutUnit::PreeditPosition(int cursor) const
{
    return preeditAt_ < 0 ? -1 : preeditAt_ + std::clamp(cursor, 0, preeditLength_);
}

int LaidOutUnit::LineOf(int position) const
{
    // The last line starting at or before `position`.
    int low = 0;
    int high = layout_.lineCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (layout_.lineAt(middle).textStart() <= position)
            low = middle;
        else
            high = middle - 1;
    }
    return std::max(low, 0);
}

std::pair<int, int> LaidOutUnit::WordAround(int position) const
{
    if (preeditAt_ < 0)
        return ::WordAround(layout_, position);
    // Words are the text's: looked for in a layout without the composition.
    QTextLayout plain(layout_.text(), layout_.font());
    plain.setTextOption(layout_.textOption());
    const auto [from, to] = ::WordAround(plain, TextPosition(position));
    return {LayoutPosition(from), LayoutPosition(to)};
}

int LaidOutUnit::LayoutPosition(int textPosition) const
{
    return preeditAt_ >= 0 && textPosition > preeditAt_ ? textPosition + preeditLength_ : textPosition;
}

int LaidOutUnit::TextPosition(int position) const
{
    return preeditAt_ >= 0 && position > preeditAt_ ? std::max(preeditAt_, position - preeditLength_) : position;
}

std::size_t LaidOutUnit::Weight() const { return static_cast<std::size_t>(layout_.text().size()) + UnitOverhead; }
