// An input method's composition in MemoView against the stock field: the
// same text, keys and wheel turns, then the same composition events. After
// each event both must hold the same text, caret, anchor and top line, put
// the composition's caret at the same place (the rectangle an input
// method's candidate window follows), lay the text behind the composition
// out at the same place, and paint the composition's lines, formats
// included, pixel for pixel alike.

#include "support/memo_pair.h"
#include "ui/qt/memo/layout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QtMath>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string Bytes(std::u16string_view text)
{
    return SystemCodePage().Encode(text, LineBreaks::Keep);
}

// One event of an input method: its composition, what it commits, its
// caret in the composition (shown or hidden) and its formats.
struct Composing {
    QString preedit;
    QString commit;
    int cursor = -1; // no Cursor attribute when negative
    bool cursorShown = true;
    QList<QInputMethodEvent::Attribute> formats;
};

Composing Preedit(const char16_t* text, int cursor = -1, bool shown = true)
{
    return {QString::fromUtf16(text), {}, cursor, shown, {}};
}

Composing Commit(const char16_t* text)
{
    return {{}, QString::fromUtf16(text), -1, true, {}};
}

QTextCharFormat Underlined(QTextCharFormat::UnderlineStyle style)
{
    QTextCharFormat format;
    format.setUnderlineStyle(style);
    return format;
}

// The formats an engine that converts segment by segment sends: the whole
// composition underlined, its active segment on the highlight colours.
QList<QInputMethodEvent::Attribute> SegmentFormats(int length, int activeStart, int activeLength)
{
    QTextCharFormat active = Underlined(QTextCharFormat::SingleUnderline);
    active.setBackground(Qt::darkBlue);
    active.setForeground(Qt::white);
    return {{QInputMethodEvent::TextFormat, 0, length, Underlined(QTextCharFormat::DashUnderline)},
            {QInputMethodEvent::TextFormat, activeStart, activeLength, active}};
}

void Send(QWidget& widget, const Composing& composing)
{
    QList<QInputMethodEvent::Attribute> attributes = composing.formats;
    if (composing.cursor >= 0)
        attributes.append({QInputMethodEvent::Cursor, composing.cursor, composing.cursorShown ? 1 : 0});
    QInputMethodEvent event(composing.preedit, attributes);
    if (!composing.commit.isEmpty())
        event.setCommitString(composing.commit);
    QApplication::sendEvent(&widget, &event);
    QCoreApplication::processEvents();
}

// Where a field shows the composition, in viewport coordinates.
struct Placement {
    // The rectangle given to the input method (in the field's coordinates).
    QRect cursor;
    // The top left of the second character behind the caret, if there is
    // one on its line: text the composition pushes aside.
    std::optional<QPoint> behind;
    // The visual lines of the paragraph holding the caret.
    int lines = 0;
    bool operator==(const Placement&) const = default;
};

std::string Describe(const Placement& placement)
{
    const QRect& r = placement.cursor;
    std::string text = "cursor (" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                       std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
    if (placement.behind)
        text += " behind " + PointText(*placement.behind);
    return text + " lines " + std::to_string(placement.lines);
}

Placement PlacementOf(QPlainTextEdit& stock)
{
    Placement placement;
    // The stock field answers in its viewport's coordinates, its frame off
    // the widget's in which an input method takes the answer; MemoView
    // answers in the widget's. Compared in the widget's.
    placement.cursor = static_cast<QWidget&>(stock)
                           .inputMethodQuery(Qt::ImCursorRectangle)
                           .toRect()
                           .translated(stock.viewport()->geometry().topLeft());
    const QTextCursor caret = stock.textCursor();
    const QTextBlock block = caret.block();
    const QTextLayout& layout = *block.layout();
    placement.lines = layout.lineCount();
    // The layout counts the composition in its positions, from its block.
    const int composition = layout.preeditAreaPosition() >= 0 ? int(layout.preeditAreaText().size()) : 0;
    const int position = caret.positionInBlock() + composition;
    if (caret.positionInBlock() + 1 < block.length() - 1) {
        const QTextLine line = layout.lineForTextPosition(position + 1);
        QTextCursor blockStart(block);
        const int blockTop = stock.cursorRect(blockStart).top() - qRound(layout.lineAt(0).y());
        placement.behind = QPoint(qFloor(line.cursorToX(position + 1)), blockTop + qRound(line.y()));
    }
    return placement;
}

Placement PlacementOf(MemoView& view)
{
    Placement placement;
    placement.cursor = static_cast<QWidget&>(view).inputMethodQuery(Qt::ImCursorRectangle).toRect();
    MemoLayout& layout = view.Layout();
    placement.lines = layout.LineCount(layout.UnitAt(view.Caret()).start);
    const std::size_t caret = view.Caret();
    const TextStore& store = view.Store();
    const std::size_t next = layout.NextCursorPosition(caret, QTextLayout::SkipCharacters);
    if (next < store.Size() && store.At(caret) != '\r' && store.At(next) != '\r')
        placement.behind = QPoint(qFloor(MemoView::DocumentMargin + layout.CursorX(next)), view.CharacterRect(next).top());
    return placement;
}

QPlainTextEdit& StockField(MemoPair& pair) { return static_cast<QPlainTextEdit&>(pair.Stock().Widget()); }
MemoView& ViewField(MemoPair& pair) { return static_cast<MemoView&>(pair.Subject().Widget()); }

// The lines a field shows, from the top of the viewport down to the bottom
// of the caret's paragraph: what the composition changes on screen.
QImage Painted(QAbstractScrollArea& field, int bottom)
{
    return field.viewport()->grab(QRect(0, 0, field.viewport()->width(), bottom)).toImage().convertToFormat(QImage::Format_RGB32);
}

struct PreeditCase {
    const char* name;
    std::u16string text;
    std::vector<Step> before;
    std::vector<Composing> events;
    // Whether the painted lines are compared while a composition is shown
    // with its caret hidden (the two fields' carets blink each on its own).
    bool comparePixels = false;
    // A difference on purpose: the stock field scrolls to its caret in
    // front of the composition, so a composition that wraps below the view
    // stays partly hidden, with the candidate window below the window.
    // MemoView scrolls to the composition's caret. Where this applies, the
    // top line and the caret's height are not compared, and MemoView must
    // show the composition's caret.
    bool stockLeavesTheCompositionBelow = false;
};

void PrintTo(const PreeditCase& c, std::ostream* out) { *out << c.name; }

std::string Stated(const MemoSide& side)
{
    const MemoState state = StateOf(side);
    return std::string(side.Name()) + ": " + Shown(state.text) + " caret " + std::to_string(state.caret) +
           " anchor " + std::to_string(state.anchor) + " top " + std::to_string(state.top);
}

void ExpectSameAfter(MemoPair& pair, const std::string& step, bool comparePixels, bool comparePlacement = true,
                     bool compareHeights = true)
{
    SCOPED_TRACE("after " + step);
    MemoState stockState = StateOf(pair.Stock());
    const MemoState viewState = StateOf(pair.Subject());
    if (!compareHeights)
        stockState.top = viewState.top;
    EXPECT_EQ(stockState, viewState) << Stated(pair.Stock()) << "\n" << Stated(pair.Subject());
    if (!comparePlacement)
        return;
    Placement stock = PlacementOf(StockField(pair));
    const Placement view = PlacementOf(ViewField(pair));
    if (!compareHeights) {
        const QRect textArea = ViewField(pair).viewport()->geometry();
        EXPECT_TRUE(textArea.contains(view.cursor)) << "the composition's caret is out of view: " << Describe(view);
        stock.cursor.moveTop(view.cursor.top());
        stock.behind.reset();
    }
    EXPECT_EQ(stock, view) << "stock " << Describe(stock) << "\nview  " << Describe(view);
    if (comparePixels) {
        const int bottom = std::min(StockField(pair).viewport()->height(), stock.cursor.bottom() + 2);
        EXPECT_TRUE(Painted(StockField(pair), bottom) == Painted(ViewField(pair), bottom))
            << "the lines down to the composition's are painted differently";
    }
}

std::u16string Lines(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += u"line " + QString::number(i).toStdU16String() + u"\r\n";
    return text + u"last";
}

const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const std::u16string Hebrew = u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";

std::vector<PreeditCase> Cases()
{
    return {
        // Home, Right x 3, then pinyin: "defghij" moves aside.
        {"InTheMiddleOfALine", u"abcdefghij", Steps().Key(Qt::Key_Home).Key(Qt::Key_Right, {}, 3),
         {Preedit(u"n"), Preedit(u"ni"), Preedit(u"nihao"), Preedit(u"你好"), Commit(u"你好")}},
        // A line filled to the edge: the composition wraps onto a line of
        // its own, and the text behind it with it.
        {"AtAFullLinesEnd", u"The quick brown fox jumps over the lazy dogs!\r\nnext",
         Steps().Key(Qt::Key_End),
         {Preedit(u"nihaozhongguo"), Preedit(u"nihaozhongguonihaozhongguonihao"), Commit(u"你好中国")}},
        {"InTheMiddleOfAWrappedParagraph",
         u"The quick brown fox jumps over the lazy dog and the lazy dog sleeps on",
         Steps().Key(Qt::Key_Home).Key(Qt::Key_Right, Ctrl, 5),
         {Preedit(u"zhongguozhongguo"), Preedit(u"zhongguozhongguozhongguo", 3), Commit(u"中国")}},
        {"RightAligned", u"hello world\r\nsecond line",
         Steps().Align(Qt::AlignRight).Key(Qt::Key_End),
         {Preedit(u"nihao"), Preedit(u"nihaozhongguonihaozhongguo"), Commit(u"你好中国")}},
        {"RightAlignedInTheMiddle", u"hello world",
         Steps().Align(Qt::AlignRight).Key(Qt::Key_Home).Key(Qt::Key_Right, {}, 5),
         {Preedit(u"nihao", 2), Commit(u"你好")}},
        {"Centred", u"hello world\r\nsecond line",
         Steps().Align(Qt::AlignHCenter).Key(Qt::Key_End),
         {Preedit(u"ni"), Preedit(u"nihaozhongguonihaozhongguo", 4), Commit(u"你好")}},
        // The caret 45 lines above the view: the view scrolls back to it.
        {"FarFromTheView", Lines(100), Steps().Wheel(-120 * 15, QPoint(50, 50)),
         {Preedit(u"nihao"), Preedit(u"你好"), Commit(u"你好")}},
        // At the end of the text the composition wraps below the last line.
        {"WrappingAtTheEndOfALongText", Lines(100), Steps().Key(Qt::Key_End, Ctrl),
         {Preedit(u"nihaozhongguonihaozhongguonihaozhongguonihaozhongguonihaozhongguo"), Commit(u"中国")}, false,
         true},
        {"FarBelowTheView", Lines(100), Steps().Key(Qt::Key_End, Ctrl).Key(Qt::Key_Up, {}, 3).Wheel(120 * 20, QPoint(50, 50)),
         {Preedit(u"nihao"), Commit(u"你好")}},
        // Formats and a hidden caret: the painted lines must be the same.
        {"WithFormatsAndTheCaretHidden", u"abcdefghij\r\nsecond", Steps().Key(Qt::Key_Right, {}, 4),
         {{QString::fromUtf16(u"kanjihenkan"), {}, 0, false, SegmentFormats(11, 0, 5)},
          {QString::fromUtf16(u"kanjihenkan"), {}, 5, false, SegmentFormats(11, 5, 6)},
          {QString::fromUtf16(u"漢字変換"), {}, 2, false,
           {{QInputMethodEvent::TextFormat, 0, 4, Underlined(QTextCharFormat::WaveUnderline)},
            {QInputMethodEvent::TextFormat, 2, 2, SegmentFormats(4, 2, 2)[1].value}}},
          Commit(u"漢字変換")},
         true},
        {"CentredWithFormats", u"centred line here", Steps().Align(Qt::AlignHCenter).Key(Qt::Key_End),
         {{QString::fromUtf16(u"hanja"), {}, 0, false, SegmentFormats(5, 0, 5)},
          {QString::fromUtf16(u"韓"), {}, 0, false, SegmentFormats(1, 0, 1)}, Commit(u"韓")},
         true},
        // The caret behind combining marks: the composition goes after the
        // whole character.
        {"BehindCombiningMarks", u"e\u0301e\u0301e\u0301 abc", Steps().Key(Qt::Key_Home).Key(Qt::Key_Right, {}, 2),
         {Preedit(u"ni"), Preedit(u"nihao"), Commit(u"\u4F60")}},
        // Right to left: a composition counts in its paragraph's direction
        // where it stands, as its commit will. At the start of a Hebrew
        // paragraph a Latin one turns the paragraph round; further on it
        // does not; a Hebrew one turns a Latin paragraph round.
        {"AtTheStartOfARightToLeftParagraph", Hebrew, Steps().Key(Qt::Key_Home).Key(Qt::Key_Right, {}, 3),
         {Preedit(u"n"), Preedit(u"nihao"), Commit(u"\u4F60")}},
        {"InARightToLeftParagraph", Hebrew, Steps().Key(Qt::Key_Home).Key(Qt::Key_Left, {}, 6),
         {Preedit(u"n"), Preedit(u"nihao", 2), Commit(u"\u4F60")}},
        {"RightToLeftAtTheStartOfALatinParagraph", u"hello world", Steps().Key(Qt::Key_Home),
         {Preedit(u"\u05E9"), Preedit(u"\u05E9\u05DC\u05D5\u05DD", 1), Commit(u"\u05E9\u05DC\u05D5\u05DD")}},
        {"RightToLeftInAnEmptyText", u"", Steps(), {Preedit(u"\u05E9\u05DC"), Commit(u"\u05E9\u05DC")}},
        {"RightToLeftBehindDigitsOnly", u"123 456\r\nnext", Steps().Key(Qt::Key_End),
         {Preedit(u"\u05E9\u05DC", 1), Commit(u"\u05E9\u05DC")}},
        {"InAParagraphWithoutSpaces", std::u16string(150, u'x'), Steps().Key(Qt::Key_Home).Key(Qt::Key_Right, {}, 40),
         {Preedit(u"abcdefghijklmnopqrstuvwxyz"), Commit(u"\u4F60")}},
        {"RightAlignedWrappingWithFormats", u"hello world", Steps().Align(Qt::AlignRight).Key(Qt::Key_End),
         {{QString::fromUtf16(u"nihaozhongguonihaozhongguonihao"), {}, 31, false, SegmentFormats(31, 5, 8)},
          Commit(u"你好中国")},
         true},
    };
}

class PreeditSequenceTest : public ::testing::TestWithParam<PreeditCase> {};

TEST_P(PreeditSequenceTest, LaysTheCompositionOutAsTheStockField)
{
    const PreeditCase& c = GetParam();
    auto pair = MemoPair::Make<ViewSide>();
    pair->Load(Bytes(c.text));
    for (const Step& step : c.before) {
        MemoPair::Feed(pair->Stock(), step);
        MemoPair::Feed(pair->Subject(), step);
    }
    // A caret out of view has no place on screen to compare.
    ExpectSameAfter(*pair, "the steps before composing", false, false);
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        const Composing& event = c.events[i];
        // What the code page cannot hold MemoView commits as "?" at once,
        // as the stock field saved it: the stock field gets it so.
        Composing forStock = event;
        forStock.commit = QString::fromStdU16String(
            SystemCodePage().Decode(Bytes(View(event.commit)), LineBreaks::Keep));
        for (MemoSide* side : {&pair->Stock(), &pair->Subject()}) {
            side->Widget().setFocus(Qt::OtherFocusReason);
            Send(side->Widget(), side == &pair->Stock() ? forStock : event);
        }
        ExpectSameAfter(*pair,
                        "event " + std::to_string(i + 1) + ": preedit " + ShownText(View(event.preedit)) + " commit " +
                            ShownText(View(event.commit)),
                        c.comparePixels && !event.preedit.isEmpty() && !event.cursorShown, true,
                        !c.stockLeavesTheCompositionBelow);
    }
    // Undo takes back the commit only: no composition is in the history.
    for (MemoSide* side : {&pair->Stock(), &pair->Subject()})
        MemoPair::Feed(*side, KeyStep(Qt::Key_Z, Ctrl));
    ExpectSameAfter(*pair, "Ctrl+Z", false, true, !c.stockLeavesTheCompositionBelow);
}

INSTANTIATE_TEST_SUITE_P(MemoDifferential, PreeditSequenceTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PreeditCase>& info) { return info.param.name; });

// A click away from the composition ends it before the caret moves, where
// it was typed: the stock field asks the input method to commit it and,
// when no input method answers, drops it. A click on the composition is the
// input method's and moves nothing.
TEST(MemoPreeditDifferential, AClickEndsTheCompositionWhereItWasTyped)
{
    auto pair = MemoPair::Make<ViewSide>();
    pair->Load(Bytes(u"abcdefghij klmnopqrstuvwxyz"));
    for (MemoSide* side : {&pair->Stock(), &pair->Subject()})
        MemoPair::Feed(*side, KeyStep(Qt::Key_Home));
    for (MemoSide* side : {&pair->Stock(), &pair->Subject()}) {
        side->Widget().setFocus(Qt::OtherFocusReason);
        Send(side->Widget(), Preedit(u"你好"));
    }
    ExpectSameAfter(*pair, "composing at the start", false);
    const QPoint onComposition(PlacementOf(StockField(*pair)).cursor.x() - 8, 10);
    for (MemoSide* side : {&pair->Stock(), &pair->Subject()})
        MemoPair::Feed(*side, Steps().Click(onComposition).operator std::vector<Step>().front());
    ExpectSameAfter(*pair, "a click on the composition", false);
    for (MemoSide* side : {&pair->Stock(), &pair->Subject()})
        MemoPair::Feed(*side, Steps().Click(QPoint(150, 10)).operator std::vector<Step>().front());
    ExpectSameAfter(*pair, "a click further along the line", false);
    // The composition is gone from the line: the text behind the caret is
    // where it was before any composition.
    for (MemoSide* side : {&pair->Stock(), &pair->Subject()}) {
        side->Widget().setFocus(Qt::OtherFocusReason);
        Send(side->Widget(), Commit(u"x"));
    }
    ExpectSameAfter(*pair, "a commit after the click", false);
}

} // namespace
