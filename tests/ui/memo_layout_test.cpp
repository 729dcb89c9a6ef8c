// MemoLayout against the stock plain-text field it replaces: visual lines,
// caret x, hit tests, line pitch, caret steps, double-click words and
// painted pixels come out as the stock field's for every paragraph a unit
// holds whole (memo_layout_units_test.cpp has what only the engine has).
//
// The stock field's positions are UTF-16 positions in its blocks; they are
// turned into byte offsets by encoding the block's text up to them in the
// same code page, and each block is the paragraph of the same number.

#include "engine/text_store.h"
#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/visible_separators.h"
#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- texts ----

struct Sample {
    const char* name;
    const CodePage* code;
    std::string bytes; // CR LF between paragraphs
};

const CodePage& Cp1251() { return *FindCodePage("windows-1251"); }

std::vector<Sample> OracleSamples()
{
    const CodePage& utf8 = Utf8CodePage();
    return {
        {"latin", &utf8, "The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs!"},
        {"cyrillic", &utf8, "Съешь же ещё этих мягких французских булок, да выпей чаю."},
        {"cp1251", &Cp1251(), "\xd1\xfa\xe5\xf8\xfc \xe6\xe5 \xe5\xf9\xb8 \xfd\xf2\xe8\xf5 \xec\xff\xe3\xea\xe8\xf5 \xe1\xf3\xeb\xee\xea,\xa0\xe4\xe0"},
        {"tabs", &utf8, "a\tbb\t\tccc\tdddd eeee\tf\tgg\t\t\thh"},
        {"long word", &utf8, "supercalifragilisticexpialidociousnessandsomemore pneumonoultramicroscopic end"},
        {"emoji and CJK", &utf8, "emoji 😀😃 中文字符串测试中文字符串 text 👍🏽 mixed e\xcc\x81t\xc3\xa9"},
        {"escaped bytes", &utf8, "bad \xff\xfe bytes \xc3 here \xe2\x80\xa8 and \xed\xb2\x80 there"},
        {"right to left", &utf8, "שלום עולם abc def\r\n123 שלום, עולם\r\nabc שלום"},
        {"paragraphs", &utf8, "one\r\n\r\ntwo  three   \r\n  lead and trailing  \r\n"},
    };
}

// ---- the stock field ----

// The stock field as the text area had it, the text `lineWidth` wide.
struct StockField {
    QPlainTextEdit edit;

    StockField(const QFont& font, Qt::Alignment alignment, int lineWidth)
    {
        edit.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        edit.setLineWidth(2);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit.setFont(font);
        QTextOption option = edit.document()->defaultTextOption();
        option.setAlignment(alignment);
        edit.document()->setDefaultTextOption(option);
        // Two pixels of frame and four of document margin on either side.
        edit.resize(lineWidth + 12, 600);
        edit.show();
    }

    void SetText(const Sample& sample)
    {
        // As our layouts get it: a separator the bytes hold as its visible
        // stand-in, which the stock field would take for a line break.
        const QString text = QString::fromStdU16String(sample.code->Decode(sample.bytes, LineBreaks::Paragraphs));
        edit.setPlainText(WithVisibleSeparators(text));
    }

    // Block `index` laid out.
    QTextBlock Block(int index) const
    {
        const QTextBlock block = edit.document()->findBlockByNumber(index);
        edit.document()->documentLayout()->blockBoundingRect(block);
        return block;
    }
};

// The byte offset of UTF-16 position `position` of `block`.
std::size_t ByteOf(const TextStore& store, const QTextBlock& block, int position)
{
    const QString before = block.text().left(position);
    const std::u16string_view units(reinterpret_cast<const char16_t*>(before.utf16()), before.size());
    return store.ParagraphStartAt(block.blockNumber()) + store.Code().EncodedLength(units, LineBreaks::Keep);
}

// The byte offset of a position in the whole stock document.
std::size_t ByteOfDocument(const TextStore& store, const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return ByteOf(store, block, position - block.position());
}

// The stock line holding `position`: at a wrap point the line it starts.
int StockLineOf(const QTextLayout& layout, int position)
{
    int line = 0;
    while (line + 1 < layout.lineCount() && layout.lineAt(line + 1).textStart() <= position)
        ++line;
    return line;
}

// ---- the oracle: visual lines, caret x and hit tests ----

struct Look {
    const char* family;
    int pixelSize;
    Qt::Alignment alignment;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << look.family << " " << look.pixelSize << " px, alignment " << int(look.alignment);
}

class MemoLayoutOracle : public testing::TestWithParam<Look> {};

// Every line start, the line and x of every caret position, and where a
// click at the left, inside and past the right of each line lands.
void ExpectSameParagraph(MemoLayout& layout, const TextStore& store, const QTextBlock& block)
{
    const QTextLayout& stock = *block.layout();
    ASSERT_GT(stock.lineCount(), 0);
    const std::size_t unitStart = store.ParagraphStartAt(block.blockNumber());
    ASSERT_EQ(layout.LineCount(unitStart), stock.lineCount());
    for (int line = 0; line < stock.lineCount(); ++line) {
        const QTextLine stockLine = stock.lineAt(line);
        EXPECT_EQ(layout.LineStart({unitStart, line}), ByteOf(store, block, stockLine.textStart())) << "line " << line;
        for (const qreal x : {-3.0, stockLine.width() / 3, stockLine.width() + 5})
            EXPECT_EQ(layout.OffsetAtX({unitStart, line}, x),
                      ByteOf(store, block, stockLine.xToCursor(x + stockLine.x())))
                << "line " << line << " x " << x;
    }
    for (int position = 0; position <= block.text().size(); ++position) {
        if (!stock.isValidCursorPosition(position))
            continue;
        const std::size_t offset = ByteOf(store, block, position);
        const QTextLine stockLine = stock.lineAt(StockLineOf(stock, position));
        EXPECT_EQ(layout.LineAt(offset), (VisualLine{unitStart, stockLine.lineNumber()})) << "position " << position;
        EXPECT_DOUBLE_EQ(layout.CursorX(offset), stockLine.cursorToX(position) - stockLine.x())
            << "position " << position;
    }
}

TEST_P(MemoLayoutOracle, LinesCaretXAndHitsAreTheStockFields)
{
    QFont font(GetParam().family);
    font.setPixelSize(GetParam().pixelSize);
    for (Sample& sample : OracleSamples()) {
        SCOPED_TRACE(sample.name);
        TextStore store(*sample.code);
        store.Adopt(std::string(sample.bytes));
        // One layout through every width: a change of width must lay out anew.
        MemoLayout layout(store);
        layout.SetFont(font);
        layout.SetAlignment(GetParam().alignment);
        for (const int width : {23, 137, 400}) {
            SCOPED_TRACE(width);
            StockField stock(font, GetParam().alignment, width);
            stock.SetText(sample);
            ASSERT_EQ(stock.Block(0).layout()->lineAt(0).width(), width);
            layout.SetWidth(width);
            for (int index = 0; index < stock.edit.blockCount(); ++index)
                ExpectSameParagraph(layout, store, stock.Block(index));
        }
    }
}

// Lines follow each other, within a paragraph and from one to the next, at
// the stock field's distance, whatever fallback fonts a line needs.
TEST_P(MemoLayoutOracle, LinePitchIsTheStockFields)
{
    QFont font(GetParam().family);
    font.setPixelSize(GetParam().pixelSize);
    StockField stock(font, GetParam().alignment, 60);
    stock.SetText({"", &Utf8CodePage(), "first paragraph wraps\r\nsecond"});
    const QTextBlock first = stock.Block(0);
    const int betweenBlocks = stock.edit.cursorRect(QTextCursor(stock.Block(1))).top() -
                              stock.edit.cursorRect(QTextCursor(first)).top();
    const int withinBlock = qRound(first.layout()->lineAt(1).y() - first.layout()->lineAt(0).y());
    TextStore store(Utf8CodePage());
    MemoLayout layout(store);
    layout.SetFont(font);
    EXPECT_EQ(layout.LineHeight() * first.layout()->lineCount(), betweenBlocks);
    EXPECT_EQ(layout.LineHeight(), withinBlock);
}

INSTANTIATE_TEST_SUITE_P(MemoLayoutLooks, MemoLayoutOracle,
                         testing::Values(Look{"DejaVu Sans", 11, Qt::AlignLeft},
                                         Look{"DejaVu Sans", 11, Qt::AlignHCenter},
                                         Look{"DejaVu Sans", 11, Qt::AlignRight},
                                         Look{"DejaVu Sans Mono", 16, Qt::AlignLeft},
                                         Look{"DejaVu Sans Mono", 16, Qt::AlignHCenter},
                                         Look{"DejaVu Sans Mono", 16, Qt::AlignRight}));

// ---- caret steps and double-click words ----

// Texts whose paragraphs each fit a unit, in the stock field's document.
struct StockDocument {
    Sample sample;
    TextStore store;
    MemoLayout layout;
    StockField stock;

    explicit StockDocument(Sample s)
        : sample(std::move(s)), store(*sample.code), layout(store), stock(QFont(), Qt::AlignLeft, 300)
    {
        store.Adopt(std::string(sample.bytes));
        stock.SetText(sample);
        layout.SetWidth(300);
    }
    std::size_t Bytes(int position) const { return ByteOfDocument(store, *stock.edit.document(), position); }
};

std::vector<Sample> StepSamples()
{
    const CodePage& utf8 = Utf8CodePage();
    return {
        {"words and punctuation", &utf8, "ab cd, ef.gh  ij-kl_mn 12.5 x'y \"q\" (p) a/b a@b.c ,, ... $5 #t\tz"},
        {"paragraph breaks", &utf8, "one\r\ntwo  \r\n\r\n  three,\r\n.\r\n"},
        {"graphemes", &utf8, "e\xcc\x81t\xc3\xa9 😀x 👍🏽 中文字 x\xc2\xa0y a\xe3\x80\x80""b x\xe2\x80\x94y"},
        {"escaped bytes", &utf8, "ab \xff\xfe""cd \xc3""e \xe2\x80\xa8 f\xed\xb2\x80g"},
        {"cp1251", &Cp1251(), "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0!\r\n\xe0\xa0\xe1"},
    };
}

// Every step from the start forwards and from the end backwards, by
// character and by word, lands where the stock field's caret lands.
TEST(MemoLayoutSteps, CaretStepsAreTheStockFields)
{
    const struct {
        QTextCursor::MoveOperation stock;
        QTextLayout::CursorMode mode;
        bool forward;
    } steps[] = {{QTextCursor::NextCharacter, QTextLayout::SkipCharacters, true},
                 {QTextCursor::NextWord, QTextLayout::SkipWords, true},
                 {QTextCursor::PreviousCharacter, QTextLayout::SkipCharacters, false},
                 {QTextCursor::PreviousWord, QTextLayout::SkipWords, false}};
    for (Sample& sample : StepSamples()) {
        SCOPED_TRACE(sample.name);
        StockDocument document(sample);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.stock);
            QTextCursor cursor(document.stock.edit.document());
            cursor.movePosition(step.forward ? QTextCursor::Start : QTextCursor::End);
            std::size_t offset = step.forward ? 0 : document.store.Size();
            while (cursor.movePosition(step.stock)) {
                offset = step.forward ? document.layout.NextCursorPosition(offset, step.mode)
                                      : document.layout.PreviousCursorPosition(offset, step.mode);
                ASSERT_EQ(offset, document.Bytes(cursor.position()));
            }
            // At either end of the text a step goes nowhere.
            EXPECT_EQ(step.forward ? document.layout.NextCursorPosition(offset, step.mode)
                                   : document.layout.PreviousCursorPosition(offset, step.mode),
                      offset);
        }
    }
}

// A double click at any caret position selects what the stock field's
// double click selects there.
TEST(MemoLayoutSteps, DoubleClickWordsAreTheStockFields)
{
    for (Sample& sample : StepSamples()) {
        SCOPED_TRACE(sample.name);
        StockDocument document(sample);
        QTextCursor cursor(document.stock.edit.document());
        cursor.movePosition(QTextCursor::End);
        for (int position = 0; position <= cursor.position(); ++position) {
            QTextCursor word(document.stock.edit.document());
            word.setPosition(position);
            if (word.position() != position)
                continue;
            word.select(QTextCursor::WordUnderCursor);
            const auto expected = std::pair(document.Bytes(word.selectionStart()), document.Bytes(word.selectionEnd()));
            EXPECT_EQ(document.layout.WordAt(document.Bytes(position)), expected) << "position " << position;
        }
    }
}

// ---- painting ----

// Paints every line of `layout` as the view does: from the top left, one
// pitch apart, inside the stock field's document margin of 4 pixels.
QImage PaintLines(MemoLayout& layout, QSize size, std::pair<std::size_t, std::size_t> selection,
                  const QPalette& palette, const QRectF& clip)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette.color(QPalette::Base));
    QPainter painter(&image);
    painter.setPen(palette.color(QPalette::Text));
    int y = 4;
    for (VisualLine line = layout.LineAt(0);; line = layout.Move(line, 1), y += layout.LineHeight()) {
        layout.DrawLine(painter, line, QPointF(4, y), selection.first, selection.second,
                        palette.brush(QPalette::Highlight), palette.brush(QPalette::HighlightedText), clip);
        if (layout.IsLast(line))
            return image;
    }
}

// Text, wrapped lines, tabs and selections (inside a line, over wrap points
// and paragraph breaks, through an empty paragraph) come out pixel for
// pixel as the stock field paints them, in every alignment, right to left
// too.
TEST(MemoLayoutDrawing, LinesAndSelectionsPaintAsTheStockFields)
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 160));
    palette.setColor(QPalette::HighlightedText, Qt::yellow);
    const Sample words{"words", &Utf8CodePage(), "Selected words that wrap\tover lines\r\nshort\r\n\r\nlast line, the end"};
    const Sample rightToLeft{"right to left", &Utf8CodePage(), "שלום עולם abc def\r\n\r\nabc שלום"};
    const struct {
        const Sample* sample;
        int width;
        std::vector<std::pair<int, int>> selections; // stock positions
    } cases[] = {
        {&words, 120, {{0, 0}, {2, 7}, {9, 40}, {36, 52}, {0, 40}, {36, 61}}},
        {&rightToLeft, 80, {{2, 12}, {5, 22}, {0, 27}}},
    };
    for (const auto& c : cases) {
        for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
            StockField stock(QFont(), alignment, c.width);
            stock.edit.setPalette(palette);
            stock.SetText(*c.sample);
            TextStore store(Utf8CodePage());
            store.Adopt(std::string(c.sample->bytes));
            MemoLayout layout(store);
            layout.SetAlignment(alignment);
            layout.SetWidth(c.width);
            for (const auto& [from, to] : c.selections) {
                SCOPED_TRACE(testing::Message() << c.sample->name << ", alignment " << alignment << ", selection "
                                                << from << ".." << to);
                QTextCursor cursor(stock.edit.document());
                cursor.setPosition(from);
                cursor.setPosition(to, QTextCursor::KeepAnchor);
                stock.edit.setTextCursor(cursor);
                const QImage expected =
                    stock.edit.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
                const auto bytes = std::pair(ByteOfDocument(store, *stock.edit.document(), from),
                                             ByteOfDocument(store, *stock.edit.document(), to));
                const QImage actual = PaintLines(layout, expected.size(), bytes, palette, QRectF(expected.rect()));
                EXPECT_EQ(actual, expected);
                // A clip keeps everything outside it as it was.
                const QRectF clip(0, 10, 50, 30);
                const QImage clipped = PaintLines(layout, expected.size(), bytes, palette, clip);
                for (int y = 0; y < expected.height(); ++y)
                    for (int x = 0; x < expected.width(); ++x)
                        ASSERT_EQ(clipped.pixel(x, y), clip.contains(x + 0.5, y + 0.5)
                                                           ? actual.pixel(x, y)
                                                           : palette.color(QPalette::Base).rgb())
                            << x << "," << y;
            }
        }
    }
}

} // namespace
