// MemoView as the user sees it: the caret and clicks where the stock field
// puts them under each alignment, the view position in a text of 20 MB, and
// what is painted where.

#include "ui/memo_view_fixture.h"

#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Runs each test under left, centred and right alignment, comparing the view against a stock Qt
// text field that holds the same text.
class MemoViewGeometry : public MemoViewTest, public ::testing::WithParamInterface<Qt::Alignment> {
protected:
    void ExpectCaretsAndClicksAsInTheStockField(const QString& text)
    {
        view.SetAlignment(GetParam());
        // The view receives the CR LF form of the text, while the stock field keeps the QString.
        // ByteOf translates each stock character position into the view's offset.
        Load(Crlf(text));
        StockField stock(text, GetParam());
        // Every caret position is checked, including the one after the last character.
        for (int position = 0; position <= text.size(); ++position) {
            view.SetSelection(ByteOf(text, position), ByteOf(text, position));
            ASSERT_EQ(view.CaretRect(), stock.CaretRect(position)) << "caret at " << position;
        }
        // Clicks are sampled every 5 pixels down and every 3 across, starting 2 pixels left of the
        // viewport. ASSERT stops at the first mismatch so a failure is not repeated for every
        // remaining point.
        for (int y = 0; y < FieldSize.height() - 4; y += 5) {
            for (int x = -2; x < FieldSize.width() - 2; x += 3) {
                // The stock field's answer for a click at this point.
                const int expected = stock.edit.cursorForPosition(QPoint(x, y)).position();
                ASSERT_EQ(view.OffsetAt(QPoint(x, y)), ByteOf(text, expected)) << "click at " << x << "," << y;
            }
        }
    }
};

TEST_P(MemoViewGeometry, ClicksAndTheCaretLandWhereTheStockFieldPutsThem)
{
    ExpectCaretsAndClicksAsInTheStockField(Wrapped);
}

TEST_P(MemoViewGeometry, InMixedDirectionsToo)
{
    ExpectCaretsAndClicksAsInTheStockField(MixedDirections);
}

INSTANTIATE_TEST_SUITE_P(Alignments, MemoViewGeometry,
                         ::testing::Values(Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight));

// ---- the view position ----

void Wheel(MemoView& view, int delta)
{
    const QPoint point(50, 50);
    // One notch is an angle delta of 120. A negative delta moves the view toward the end of the
    // text, as the checks below show.
    QWheelEvent wheel(point, view.viewport()->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

// About 20 MB of short lines, none of which wraps.
std::string LongText(std::size_t* lineLength)
{
    // 20 MiB / 16 = 1,310,720 lines. Each "line %08zu\r\n" is 15 bytes, so the text is a little
    // under 20 MB and line N starts at byte 15 N.
    const std::size_t lines = 20 * 1024 * 1024 / 16;
    std::string text;
    text.reserve(lines * 16);
    char line[32];
    for (std::size_t i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "line %08zu\r\n", i);
        text += line;
    }
    *lineLength = 15;
    // Drops the final CR LF, so the last line ends exactly at the end of the text.
    text.resize(text.size() - 2); // no break after the last line
    return text;
}

TEST_F(MemoViewTest, ScrollingGoesByLinesThroughALongText)
{
    std::size_t line = 0;
    Load(LongText(&line));
    const int pitch = Pitch();
    const int height = view.viewport()->height();

    // Ctrl+End: the last line at the bottom.
    Press(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.Caret(), view.Store().Size());
    QRect caret = view.CaretRect();
    EXPECT_LE(caret.bottom(), height - 1);
    // The caret's bottom is inside the viewport, but one more pitch would pass it: the last line
    // sits at the very bottom.
    EXPECT_GT(caret.bottom() + pitch, height - 1);
    const std::size_t endTop = view.TopOffset();
    // Every line is 15 bytes, so a top offset divisible by 15 means the top of the view is a line
    // start.
    EXPECT_EQ(endTop % line, 0u);

    // The wheel goes no further than the stock field's scroll bar: the last
    // line stays in view.
    for (int notch = 0; notch < 3; ++notch)
        Wheel(view, -120);
    EXPECT_GE(view.TopOffset(), endTop);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    caret = view.CaretRect();
    EXPECT_LE(caret.bottom(), height - 1);
    EXPECT_GE(caret.top(), 0);

    // Ctrl+Home, then Page Down: from the top the margin above the first
    // line costs the first page a line, as in the stock field.
    Press(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.TopOffset(), 0u);
    Press(view, Qt::Key_PageDown);
    // The first page loses the 4-pixel top margin and the caret moves by whole pages. With a
    // height of 195 and a pitch of 16, the top moves 191 / 16 = 11 lines (165 bytes) and the caret
    // 195 / 16 = 12 lines (180 bytes). A second Page Down brings the top to 23 lines, 345 bytes.
    EXPECT_EQ(view.TopOffset(), (height - 4) / pitch * line);
    EXPECT_EQ(view.Caret(), height / pitch * line);
    Press(view, Qt::Key_PageDown);
    EXPECT_EQ(view.TopOffset(), ((height - 4) / pitch + height / pitch) * line);

    // A wheel notch scrolls three lines either way.
    const std::size_t before = view.TopOffset();
    Wheel(view, -120);
    // Three lines of 15 bytes: one notch moves the top by 45 bytes.
    EXPECT_EQ(view.TopOffset(), before + 3 * line);
    Wheel(view, 120);
    EXPECT_EQ(view.TopOffset(), before);

    // The thumb shows the line holding the offset it is dragged to.
    view.verticalScrollBar()->setValue(static_cast<int>(1000 * line + 7));
    EXPECT_EQ(view.TopOffset(), 1000 * line);
}

TEST_F(MemoViewTest, PageKeysMatchTheStockField)
{
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("line %1 of the page test\n").arg(i);
    Load(Crlf(text), 0, ByteOf(text, 30));
    StockField stock(text, Qt::AlignLeft);
    QTextCursor cursor(stock.edit.document());
    cursor.setPosition(30);
    stock.edit.setTextCursor(cursor);
    // A mixed run of Page Down and Page Up presses, each sent to both fields, with caret and top
    // line compared after every press.
    const int keys[] = {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_PageDown,
                        Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp,
                        Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp};
    int step = 0;
    for (int key : keys) {
        QTest::keyClick(&stock.edit, Qt::Key(key));
        Press(view, key);
        // Each "line N of the page test" is short, so the paragraph found at the top-left point of
        // the stock field is its top line.
        const int stockTop = stock.edit.cursorForPosition(QPoint(8, 1)).block().position();
        EXPECT_EQ(view.Caret(), ByteOf(text, stock.edit.textCursor().position())) << "step " << step;
        EXPECT_EQ(view.TopOffset(), ByteOf(text, stockTop)) << "step " << step;
        ++step;
    }
}

TEST_F(MemoViewTest, AWidthChangeKeepsTheTopLinesOffset)
{
    QString paragraph;
    for (int i = 0; i < 400; ++i)
        paragraph += QStringLiteral("word%1 ").arg(i);
    Load(paragraph.toStdString());
    // Five notches down, so the top line lies inside the wrapped paragraph.
    Wheel(view, -600);
    const std::size_t top = view.TopOffset();
    ASSERT_GT(top, 0u);
    for (int width : {200, 420, 300}) {
        view.resize(width, FieldSize.height());
        QCoreApplication::processEvents();
        // After each width the top must be the start of the visual line that holds the original
        // top offset, checked against the first top, not the previous one.
        const VisualLine line = view.Layout().LineAt(view.TopOffset());
        EXPECT_EQ(view.TopOffset(), view.Layout().LineStart(line)) << width;
        EXPECT_LE(view.TopOffset(), top) << width;
        EXPECT_LT(top, view.Layout().LineEnd(line)) << width;
    }
}

// ---- painting ----

// The rows of the viewport holding pixels darker than the background.
std::vector<int> InkRows(const QImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// Leftmost and rightmost dark pixel of the whole image.
std::pair<int, int> InkColumns(const QImage& image)
{
    // With right still -1 after the scan, the image has no dark pixel.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST_F(MemoViewTest, LinesArePaintedOnTheirRows)
{
    Load("XXXX\r\n\r\nXXXX");
    // Without focus no caret is drawn, so all ink comes from the text.
    view.clearFocus();
    const std::vector<int> rows = InkRows(view.viewport()->grab().toImage());
    ASSERT_FALSE(rows.empty());
    const int pitch = Pitch();
    for (int y : rows)
        EXPECT_TRUE((y >= 4 && y < 4 + pitch) || (y >= 4 + 2 * pitch && y < 4 + 3 * pitch)) << y;
    // Checks that the third line was drawn at all, which the loop above would not notice.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](int y) { return y >= 4 + 2 * pitch; }));
}

TEST_F(MemoViewTest, AlignmentPlacesEveryLine)
{
    Load("XXXX\r\nXX");
    view.clearFocus();
    const int width = view.viewport()->width();
    view.SetAlignment(Qt::AlignLeft);
    auto [left, right] = InkColumns(view.viewport()->grab().toImage());
    EXPECT_LE(left, 6);
    view.SetAlignment(Qt::AlignRight);
    std::tie(left, right) = InkColumns(view.viewport()->grab().toImage());
    EXPECT_GE(right, width - 4 - 3);
    EXPECT_GT(left, width / 2);
    view.SetAlignment(Qt::AlignHCenter);
    std::tie(left, right) = InkColumns(view.viewport()->grab().toImage());
    EXPECT_NEAR((left + right) / 2.0, width / 2.0, 3);
}

TEST_F(MemoViewTest, PaintingMatchesTheStockField)
{
    for (Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        view.SetAlignment(alignment);
        // The alignment is set before each Load, and neither field has focus, so the
        // pixel-for-pixel comparison includes no caret.
        Load(Crlf(Wrapped));
        view.clearFocus();
        StockField stock(Wrapped, alignment);
        stock.edit.clearFocus();
        EXPECT_EQ(view.viewport()->grab().toImage(), stock.edit.viewport()->grab().toImage()) << alignment;
    }
}

// A selection over runs of both directions is painted as the stock field
// paints it: in as many pieces as the runs it covers, a selected line break
// as a short bar after the line.
TEST_F(MemoViewTest, SelectionsInMixedDirectionsPaintAsInTheStockField)
{
    const int length = static_cast<int>(MixedDirections.size());
    // Ranges are UTF-16 positions in MixedDirections, converted to the view's offsets with ByteOf.
    // The last two run to the end, and one selects everything.
    const std::pair<int, int> selections[] = {{3, 20}, {14, 95}, {60, 130}, {150, length}, {0, length}};
    for (Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        for (const auto& [from, to] : selections) {
            view.SetAlignment(alignment);
            Load(Crlf(MixedDirections), ByteOf(MixedDirections, from), ByteOf(MixedDirections, to));
            view.clearFocus();
            StockField stock(MixedDirections, alignment);
            QTextCursor cursor(stock.edit.document());
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            stock.edit.setTextCursor(cursor);
            stock.edit.clearFocus();
            EXPECT_EQ(view.viewport()->grab().toImage(), stock.edit.viewport()->grab().toImage())
                << "alignment " << alignment << ", selected " << from << " to " << to;
        }
    }
}

TEST_F(MemoViewTest, SelectionAndCaretShowOnlyWithFocus)
{
    // The text area's palette: without focus the selection looks like text.
    QPalette palette = view.palette();
    // With these inactive colours, an unfocused selection looks like plain text on the background.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    view.setPalette(palette);
    Load("selected text", 0, 8);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    auto highlighted = [&] {
        const QImage image = view.viewport()->grab().toImage();
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, 4 + Pitch() / 2) == highlight ? 1 : 0;
        return count > 10;
    };
    view.setFocus();
    EXPECT_TRUE(highlighted());
    view.clearFocus();
    EXPECT_FALSE(highlighted());

    // The caret inverts the background under it, with focus only.
    Load("", 0, 0);
    const QRect caret = view.CaretRect();
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    view.setFocus();
    QImage image = view.viewport()->grab().toImage();
    // Only the red channel is checked for inversion: a white background with red 255 must show red
    // 0 under the caret.
    EXPECT_EQ(image.pixelColor(caret.x(), caret.center().y()).red(), 255 - base.red());
    view.clearFocus();
    image = view.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(caret.x(), caret.center().y()), base);
}

} // namespace
