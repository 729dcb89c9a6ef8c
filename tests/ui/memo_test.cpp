// The text area as a user sees it: alignment of every displayed line,
// keys, colours, the hidden selection, and what an alignment change resets.

#include "ui/memo.h"
#include "ui/qt/memo/view.h"
#include "vcl/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fixture that puts the memo's Qt handle into a 320 by 240 window, shows it and waits for it to be
// exposed before each test, then turns on vertical scroll bars and gives the memo focus. The
// ASSERT ends the test early if the window never appears, because no grab or key click would mean
// anything then.
class MemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(320, 240);
        memo.Handle()->setParent(&window);
        memo.Handle()->setGeometry(0, 0, 320, 240);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        memo.SetScrollBars(ssVertical);
        memo.SetFocus();
    }

    // The static_cast relies on the memo's handle widget being a MemoView; every View() call in
    // these tests depends on that.
    MemoView& View() { return *static_cast<MemoView*>(memo.Handle()); }

    // window is declared before memo, so members are destroyed in reverse order: memo goes first,
    // while the window that parents its handle still exists.
    QWidget window;
    TMemo memo{nullptr};
};

struct Span {
    int left, right; // leftmost and rightmost dark pixel of one displayed line
};

// The horizontal extent of each displayed line of dark text in the view.
std::vector<Span> DisplayedLines(MemoView& view)
{
    const QImage image = view.viewport()->grab().toImage();
    std::vector<Span> lines;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        // A row starts with left at the image width and right at -1, so the first dark pixel
        // narrows it and a right of -1 after the scan means the row has no ink.
        Span row{image.width(), -1};
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                row = {std::min(row.left, x), std::max(row.right, x)};
        if (row.right < 0) {
            inLine = false;
            continue;
        }
        // Consecutive inked rows belong to one displayed line: the first inked row opens a new
        // Span, and each following row widens it to the union. For example, rows 4 to 15 inked,
        // row 16 blank and rows 17 to 28 inked give two Spans.
        if (!inLine)
            lines.push_back(row);
        lines.back() = {std::min(lines.back().left, row.left), std::max(lines.back().right, row.right)};
        inLine = true;
    }
    return lines;
}

// The first line wraps in the 320-pixel field and "short" is a line of its own. The final CR LF
// adds an empty line that leaves no ink, so the last Span is always "short".
const char* const WrappingText = "a line of words long enough to wrap into several pieces in a narrow "
                                 "field\r\nshort\r\n";

} // namespace

TEST_F(MemoTest, EveryDisplayedLineIsAlignedWrappedPiecesIncluded)
{
    memo.SetTextBuf(WrappingText);
    const int width = View().viewport()->width();
    const int margin = 4; // the gap between the frame and the text
    for (const TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
        memo.SetAlignment(alignment);
        // Lets the view handle the events queued by the alignment change before the viewport is
        // grabbed.
        QApplication::processEvents();
        const std::vector<Span> lines = DisplayedLines(View());
        ASSERT_GE(lines.size(), 3u) << "the long line wraps";
        for (const Span& line : lines) {
            const int leftGap = line.left - margin;
            // The minus one is there because right is the index of the last dark pixel. With a
            // width of 300 and right at 292, rightGap is 300 - 4 - 1 - 292 = 3.
            const int rightGap = width - margin - 1 - line.right;
            if (alignment == taLeftJustify) {
                EXPECT_LE(leftGap, 2);
            } else if (alignment == taRightJustify) {
                EXPECT_LE(rightGap, 3);
            } else {
                EXPECT_NEAR(leftGap, rightGap, 4);
            }
        }
        if (alignment == taCenter) {
            // A left-aligned "short" would start near the margin; centred, its left edge must lie
            // beyond a quarter of the width.
            EXPECT_GT(lines.back().left - margin, width / 4) << "the short line stands in the middle";
        }
    }
}

TEST_F(MemoTest, AnAlignmentChangeResetsCaretScrollAndUndoButKeepsTextAndFocus)
{
    std::string text;
    // 200 lines are far taller than the 240-pixel field, so the view can be scrolled before the
    // alignment changes.
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    memo.SetTextBuf(text.c_str());
    QTest::keyClicks(&View(), "typed");
    const std::size_t end = memo.GetTextLen();
    View().SetSelection(end, end - 3);
    // Guards the premise: unless the view is scrolled beforehand, checking that the scroll value
    // returns to 0 would prove nothing.
    ASSERT_GT(View().verticalScrollBar()->value(), 0);
    const std::string before = memo.GetText();

    memo.SetAlignment(taCenter);
    EXPECT_EQ(memo.GetText(), before);
    EXPECT_EQ(View().Caret(), 0u);
    EXPECT_FALSE(View().HasSelection());
    EXPECT_EQ(View().verticalScrollBar()->value(), 0);
    EXPECT_EQ(View().TopOffset(), 0u);
    EXPECT_FALSE(View().CanUndo());
    EXPECT_TRUE(memo.HasFocus());
}

TEST_F(MemoTest, TabAndEnterGoIntoTheText)
{
    // Tab must insert a tab character instead of moving the focus, and both Return and
    // Shift+Return must insert CR LF.
    memo.ClearText();
    QTest::keyClicks(&View(), "a");
    QTest::keyClick(&View(), Qt::Key_Tab);
    QTest::keyClicks(&View(), "b");
    QTest::keyClick(&View(), Qt::Key_Return);
    QTest::keyClick(&View(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&View(), "c");
    EXPECT_EQ(memo.GetText(), "a\tb\r\n\r\nc");
    EXPECT_TRUE(memo.HasFocus());
}

TEST_F(MemoTest, ClearTextLeavesNothingToUndo)
{
    memo.SetTextBuf("text");
    QTest::keyClicks(&View(), "more");
    memo.ClearText();
    EXPECT_EQ(memo.GetText(), "");
    EXPECT_EQ(memo.GetTextLen(), 0u);
    EXPECT_FALSE(View().CanUndo());
}

TEST_F(MemoTest, BackgroundAndTextColoursShowAndSystemColoursFollowTheDesktop)
{
    memo.SetTextBuf("");
    const QPoint inside(View().viewport()->width() / 2, View().viewport()->height() / 2);
    // The text is empty, so the centre pixel of the viewport shows only the background colour.
    auto shown = [&] { return QColor(View().viewport()->grab().toImage().pixel(inside)); };
    EXPECT_EQ(shown(), QApplication::palette().color(QPalette::Base));

    const QPalette original = QApplication::palette();
    QPalette desktop = original;
    desktop.setColor(QPalette::Base, QColor(0xFA, 0xF0, 0xE6));
    QApplication::setPalette(desktop);
    QApplication::processEvents();
    EXPECT_EQ(shown(), QColor(0xFA, 0xF0, 0xE6)) << "clWindow follows the desktop's window colour";
    // Restores the application palette so that later tests start from the usual colours.
    QApplication::setPalette(original);

    // SetColor reads the low byte as red and the high byte as blue: 0x563412 gives red 0x12, green
    // 0x34 and blue 0x56.
    memo.SetColor(0x563412);
    EXPECT_EQ(shown(), QColor(0x12, 0x34, 0x56));
}

TEST_F(MemoTest, TheSelectionIsHiddenWhileTheFieldHasNoFocus)
{
    memo.SetTextBuf("select me\r\n");
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    auto view = [&] {
        QApplication::processEvents();
        return View().viewport()->grab().toImage();
    };
    // Without the focus no caret is drawn either, so the pictures compare.
    other.setFocus();
    // The picture with nothing selected is the baseline. Selecting bytes 0 to 9 ("select me") must
    // leave it unchanged until the memo has focus.
    View().SetSelection(0, 0);
    const QImage plain = view();
    View().SetSelection(0, 9);
    EXPECT_EQ(view(), plain) << "without the focus, nothing of the selection is seen";
    memo.SetFocus();
    ASSERT_TRUE(memo.HasFocus());
    EXPECT_NE(view(), plain) << "with the focus, the selection shows";
}

TEST_F(MemoTest, TheClipboardCarriesPlainTextOnlyAndAnEmptyOneIsNoHarm)
{
    memo.SetTextBuf("first\r\nsecond");
    View().SelectAll();
    View().Copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // Only one plain-text format is offered, and CR LF goes onto the clipboard as a bare LF.
    EXPECT_EQ(copied->formats(), QStringList({"text/plain"}));
    EXPECT_EQ(copied->text(), "first\nsecond");

    // Pasting from an empty clipboard at the end of the text must leave the text unchanged.
    QApplication::clipboard()->clear();
    View().SetSelection(memo.GetTextLen(), memo.GetTextLen());
    View().Paste();
    EXPECT_EQ(memo.GetText(), "first\r\nsecond");

    // The LF in the pasted text is stored as CR LF.
    QApplication::clipboard()->setText(QStringLiteral(" and more\nlines"));
    View().Paste();
    EXPECT_EQ(memo.GetText(), "first\r\nsecond and more\r\nlines");
}

TEST_F(MemoTest, CtrlEditingKeysWorkByThePhysicalKeyInARussianLayout)
{
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    memo.ClearText();
    // Ctrl+М on the V key (XKB code 55), as a Russian layout reports it.
    QKeyEvent paste(QEvent::KeyPress, 0x41C, Qt::ControlModifier, 55, 0, 0, QString());
    QApplication::sendEvent(&View(), &paste);
    EXPECT_EQ(memo.GetText(), "pasted");
    // Ctrl+Я on the Z key (52): undo.
    QKeyEvent undo(QEvent::KeyPress, 0x42F, Qt::ControlModifier, 52, 0, 0, QString());
    QApplication::sendEvent(&View(), &undo);
    EXPECT_EQ(memo.GetText(), "");
}

namespace {

// `count` bytes of lines `lineLength` long (CR LF included, none when 0),
// cycling through ASCII and two-byte UTF-8 letters, so that any cut inside
// a character or between CR and LF would show.
std::string LongText(std::size_t count, std::size_t lineLength)
{
    // Eleven bytes: ASCII letters and spaces mixed with two-byte UTF-8 sequences.
    static const std::string letters = "ab \xd0\x96\xd0\xaf c\xd1\x8f";
    std::string text;
    text.reserve(count);
    while (text.size() < count) {
        // The CR LF fills the last two bytes of each line: with lineLength 70, CR is at byte 68,
        // LF at 69, and the next line starts at 70. Every other byte is the pattern byte at the
        // text's current size modulo 11. Adding "\r\n" when one byte is left can make the text one
        // byte longer than count.
        if (lineLength != 0 && text.size() % lineLength == lineLength - 2)
            text += "\r\n";
        else
            text += letters[text.size() % letters.size()];
    }
    return text;
}

} // namespace

TEST_F(MemoTest, ALongTextIsTakenWholeAndComesBackByteForByte)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"many lines", LongText(1'300'000, 70)},
        {"one line", LongText(700'000, 0)},
        {"one line without a byte below 0x80", std::string(600'000, '\xd0')},
        {"lines of exactly half a megabyte", LongText(2 * 512 * 1024 + 5, 512 * 1024)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from other text plus a typed edit, so the checks below show that
        // SetText replaces the text and resets the caret, the top line and the undo history.
        memo.SetText("old text");
        QTest::keyClicks(&View(), "typed");
        ASSERT_TRUE(memo.SetText(std::string(c.bytes)));
        QApplication::processEvents();
        EXPECT_EQ(memo.GetText(), c.bytes);
        EXPECT_TRUE(memo.TextEquals(c.bytes));
        EXPECT_EQ(memo.GetTextLen(), c.bytes.size());
        EXPECT_EQ(View().Caret(), 0u);
        EXPECT_EQ(View().TopOffset(), 0u);
        EXPECT_FALSE(View().CanUndo());
    }
}

TEST_F(MemoTest, ATextOverTheCapacityIsRefusedAndTheOldTextStays)
{
    // A capacity of 8 accepts a text of exactly 8 bytes and refuses one of 9, so it is an
    // inclusive limit in bytes.
    memo.SetText("old text");
    memo.SetCapacity(8);
    EXPECT_FALSE(memo.SetText("nine byte"));
    EXPECT_EQ(memo.GetText(), "old text");
    EXPECT_TRUE(memo.SetText("eight by"));
    EXPECT_EQ(memo.GetText(), "eight by");
}

TEST_F(MemoTest, TextEqualsComparesTheBytesTheTextWouldSaveAs)
{
    memo.SetText("first\r\nsecond\r\n");
    const struct {
        std::string bytes;
        bool equal;
    } cases[] = {
        {"first\r\nsecond\r\n", true}, {"first\r\nsecond", false},   {"first\r\nsecond\r\n\r\n", false},
        {"First\r\nsecond\r\n", false}, {"first\r\nsecond\r\nx", false}, {"first\nsecond\n", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memo.TextEquals(c.bytes), c.equal) << c.bytes;

    memo.ClearText();
    EXPECT_TRUE(memo.TextEquals(""));
    // A line broken with Shift+Enter is saved with CR LF like any other.
    QTest::keyClicks(&View(), "a");
    QTest::keyClick(&View(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&View(), "b");
    EXPECT_TRUE(memo.TextEquals("a\r\nb"));
}
