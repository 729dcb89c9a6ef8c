// MemoView and input methods: sequences of input method events against the
// stock field (text, caret, and an undo history that never holds a
// preedit), the bytes a commit leaves in a single-byte code page, and the
// answers to an input method's questions, bounded on a long line.

#include "ui/qt/memo/view.h"
#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethod>
#include <QSignalSpy>
#include <QTest>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <functional>
#include <string>
#include <vector>

namespace {

// The view's stored bytes, unconverted: in the view's own code page and with the CR LF breaks the
// tests give it.
std::string Text(const MemoView& view)
{
    return view.Store().Snapshot().ToString();
}

// The view's text as the stock field holds it (UTF-8 text, '\n' breaks).
QString Shown(const MemoView& view)
{
    // The view keeps CR LF breaks and the stock field keeps none, so both sides are brought to
    // "\n" before they are compared.
    return QString::fromStdString(Text(view)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString Shown(const QPlainTextEdit& stock)
{
    // The raw text holds a paragraph separator between blocks, so each one becomes "\n" to match
    // Shown(MemoView).
    return stock.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// UTF-16 positions, CR LF counting as one, as the stock field counts.
int Position(const MemoView& view, std::size_t offset)
{
    // Turns a byte offset into the UTF-16 position the stock field reports. For "ab\r\ncd", byte 4
    // ('c') is position 3.
    return static_cast<int>(view.Store().Utf16Offset(offset));
}

QVariant Ask(QWidget& widget, Qt::InputMethodQuery query)
{
    return widget.inputMethodQuery(query);
}

struct Ime {
    QString preedit;
    QString commit;
    int replacementStart = 0;
    int replacementLength = 0;
    // A Selection attribute (start, length) when `select` is set.
    bool select = false;
    int selectionStart = 0;
    int selectionLength = 0;
};

// With no commit string and a zero-length replacement the event carries only a preedit; an
// all-empty event ends the composition without committing anything. The event is delivered
// synchronously, so the widget has handled it when this returns.
void Send(QWidget& widget, const Ime& ime)
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (ime.select)
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, ime.selectionStart,
                                                   ime.selectionLength, QVariant());
    QInputMethodEvent event(ime.preedit, attributes);
    // Replacement start counts UTF-16 units from the caret, so {-2, 2} covers the two units in
    // front of it.
    if (!ime.commit.isEmpty() || ime.replacementLength != 0)
        event.setCommitString(ime.commit, ime.replacementStart, ime.replacementLength);
    QApplication::sendEvent(&widget, &event);
}

// The same text and selection (UTF-16 positions, "\n" breaks) in the stock
// field and in ours.
void ShowInBoth(QPlainTextEdit& stock, MemoView& view, const QString& text, int anchor, int caret)
{
    stock.setPlainText(text);
    QTextCursor cursor(stock.document());
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    stock.setTextCursor(cursor);
    // SetText takes bytes in the view's code page, which is UTF-8 here, with CR LF line breaks.
    view.SetText(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
    // The stock cursor's UTF-16 positions become the view's byte offsets, so both fields start
    // from the same selection.
    view.SetSelection(view.Store().OffsetOfUtf16(anchor), view.Store().OffsetOfUtf16(caret));
}

struct ImeCase {
    const char* name;
    QString text;
    int anchor;
    int caret;
    std::vector<Ime> events;
};

class MemoInputMethod : public ::testing::TestWithParam<ImeCase> {};

TEST_P(MemoInputMethod, EditsAsTheStockFieldAndUndoNeverSeesAPreedit)
{
    const ImeCase& c = GetParam();
    QPlainTextEdit stock;
    MemoView view(Utf8CodePage());
    ShowInBoth(stock, view, c.text, c.anchor, c.caret);

    // Each event goes to both fields, and text, caret, anchor and undo availability are compared
    // after every one. The text is an ASSERT because the other checks mean nothing once the texts
    // differ.
    for (const Ime& ime : c.events) {
        Send(stock, ime);
        Send(view, ime);
        ASSERT_EQ(Shown(view), Shown(stock));
        EXPECT_EQ(Position(view, view.Caret()), stock.textCursor().position());
        EXPECT_EQ(Position(view, view.Anchor()), stock.textCursor().anchor());
        EXPECT_EQ(view.CanUndo(), stock.document()->isUndoAvailable());
    }
    // Step by step back to the start, through the same texts.
    while (stock.document()->isUndoAvailable()) {
        stock.undo();
        view.Undo();
        EXPECT_EQ(Shown(view), Shown(stock));
    }
    EXPECT_FALSE(view.CanUndo());
    EXPECT_EQ(Shown(view), c.text);
}

// Four UTF-8 bytes form one code point outside the BMP: one unit in the view's grapheme steps, but
// two UTF-16 units in positions.
const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

INSTANTIATE_TEST_SUITE_P(
    Events, MemoInputMethod,
    ::testing::Values(
        ImeCase{"preedit_then_commit", QString::fromUtf8("añb"), 2, 2,
                {{"k", "", 0, 0}, {"ka", "", 0, 0}, {"", "KA", 0, 0}}},
        ImeCase{"commit_replacing_an_emoji_before_the_caret", "ab" + Emoji + "cd", 4, 4, {{"", "X", -2, 2}}},
        ImeCase{"commit_replacing_text_after_the_caret", "abc def", 3, 3, {{"", "Q", 1, 2}}},
        ImeCase{"replacement_reaching_past_the_caret", "abc def", 3, 3, {{"", "QQQ", -2, 4}}},
        ImeCase{"empty_commit_deleting_before_the_caret", "abc def", 3, 3, {{"", "", -1, 1}}},
        ImeCase{"commit_replacing_the_selection", "abc def", 1, 5, {{"", "Z", 0, 0}}},
        ImeCase{"commit_replacing_the_selection_and_more", "abc def", 5, 1, {{"", "Q", -1, 1}}},
        ImeCase{"composing_over_a_selection_deletes_it_first", "abc def", 1, 5, {{"p", "", 0, 0}, {"", "Z", 0, 0}}},
        ImeCase{"cancelled_composition_keeps_the_selection", "abc def", 1, 5, {{"", "", 0, 0}}},
        ImeCase{"commit_with_the_next_preedit", "abc", 3, 3, {{"k", "", 0, 0}, {"kl", "K", 0, 0}, {"", "", 0, 0}}},
        ImeCase{"two_commits_are_two_steps", "abc", 3, 3, {{"", "x", 0, 0}, {"", "y", 0, 0}}},
        ImeCase{"line_break_in_a_commit", "ab\ncd", 4, 4, {{"", "x\ny", 0, 0}}},
        ImeCase{"selection_set_in_the_second_paragraph", "ab\ncd", 4, 4, {{"", "", 0, 0, true, 1, 1}}},
        ImeCase{"commit_then_selection", "abc def", 3, 3, {{"", "Z", 0, 0, true, 1, 3}}}),
    [](const ::testing::TestParamInfo<ImeCase>& info) { return std::string(info.param.name); });

TEST(MemoInputMethodBytes, CommitsInTheCodePageAndCountsUnitsNotBytes)
{
    // The view stores one byte per character in this code page, but counts replacement ranges in
    // UTF-16 units.
    MemoView view(*FindCodePage("windows-1251"));
    view.SetText("ab\r\n\xF2\xE5\xEA\xF1\xF2");
    // Byte 7 is after "ab", the two-byte break and three letters: UTF-16 position 6.
    view.SetSelection(7, 7);
    // Back over "b", the line break (one unit) and one letter.
    Send(view, {"", QString::fromUtf8("ё"), -5, 3});
    EXPECT_EQ(Text(view), "a\xB8\xE5\xEA\xF1\xF2");
    // The caret keeps its place after the two letters left in front of it: "a", one byte for "ё"
    // and two letters make byte 4.
    EXPECT_EQ(view.Caret(), 4u);

    MemoView utf8(Utf8CodePage());
    utf8.SetText("a\xE2\x82\xAC" "b");
    // Byte 4 stands after "a" and a three-byte character, which is one UTF-16 unit. Replacing that
    // unit with a two-byte sequence leaves the caret at 1 + 2 = 3.
    utf8.SetSelection(4, 4);
    Send(utf8, {"", "\xC3\xA9", -1, 1});
    EXPECT_EQ(Text(utf8), "a\xC3\xA9" "b");
    EXPECT_EQ(utf8.Caret(), 3u);
}

// ---- questions ----

struct QueryCase {
    QString text;
    int anchor;
    int caret;
};

TEST(MemoInputMethodQueries, AnswerAsTheStockFieldOnShortText)
{
    const std::vector<QueryCase> cases = {
        {"abc def", 3, 3}, {"abc def", 1, 5}, {"ab\ncd", 4, 4}, {"ab\ncd", 1, 4}, {"ab\ncd", 4, 1},
        {QString::fromUtf8("añ") + Emoji + "b\n\ncd", 1, 4}, {"", 0, 0},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.anchor) + ".." + std::to_string(c.caret));
        QPlainTextEdit stock;
        MemoView view(Utf8CodePage());
        ShowInBoth(stock, view, c.text, c.anchor, c.caret);
        for (Qt::InputMethodQuery query : {Qt::ImEnabled, Qt::ImHints, Qt::ImSurroundingText, Qt::ImCursorPosition,
                                           Qt::ImAnchorPosition, Qt::ImCurrentSelection, Qt::ImAbsolutePosition}) {
            EXPECT_EQ(Ask(view, query), Ask(stock, query)) << "query " << query;
        }
    }
    // Qt sends input method events only to widgets that have this attribute set.
    EXPECT_TRUE(MemoView(Utf8CodePage()).testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(MemoInputMethodQueries, ALongLineIsAnsweredWithAWindowAroundTheCaret)
{
    std::string line;
    for (int i = 0; i < 100000; ++i)
        line += static_cast<char>('a' + i % 26);
    MemoView view(Utf8CodePage());
    view.SetText(line + "\r\ntail");
    struct Probe {
        std::size_t caret;
        std::size_t windowStart;
    };
    // In the middle the caret sits in the middle; near the start the window
    // starts with the paragraph.
    for (const Probe probe : {Probe{50000, 49500}, Probe{10, 0}, Probe{100000, 99000}}) {
        SCOPED_TRACE(probe.caret);
        view.SetSelection(probe.caret - 3, probe.caret);
        const QString surrounding = Ask(view, Qt::ImSurroundingText).toString();
        EXPECT_EQ(surrounding, QString::fromStdString(line.substr(probe.windowStart, 1000)));
        EXPECT_EQ(Ask(view, Qt::ImCursorPosition).toInt(), static_cast<int>(probe.caret - probe.windowStart));
        EXPECT_EQ(Ask(view, Qt::ImAnchorPosition).toInt(), static_cast<int>(probe.caret - probe.windowStart - 3));
        EXPECT_EQ(Ask(view, Qt::ImAbsolutePosition).toInt(), static_cast<int>(probe.caret));
    }
    // Three bytes past the line: the two-byte break, then "t", so the caret is at position 1 of
    // "tail".
    view.SetSelection(line.size() + 3, line.size() + 3);
    EXPECT_EQ(Ask(view, Qt::ImSurroundingText).toString(), QStringLiteral("tail"));
    EXPECT_EQ(Ask(view, Qt::ImCursorPosition).toInt(), 1);

    view.SelectAll();
    // The current selection is capped as well: the first 1000 units of the line, not the whole
    // text.
    EXPECT_EQ(Ask(view, Qt::ImCurrentSelection).toString(), QString::fromStdString(line.substr(0, 1000)));
}

TEST(MemoInputMethodQueries, TheCursorRectangleFollowsThePreeditsCaret)
{
    MemoView view(Utf8CodePage());
    view.resize(300, 200);
    view.show();
    view.SetText("abc");
    view.SetSelection(3, 3);
    // CaretRect is in viewport coordinates, while the query answers in the widget's coordinates.
    const QRect caret = view.CaretRect().translated(view.viewport()->geometry().topLeft());
    EXPECT_EQ(Ask(view, Qt::ImCursorRectangle).toRect(), caret);

    QInputMethodEvent event(QStringLiteral("wxyz"),
                            {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 2, 1, QVariant())});
    QApplication::sendEvent(&view, &event);
    const QRect composing = Ask(view, Qt::ImCursorRectangle).toRect();
    EXPECT_GT(composing.x(), caret.x());
    EXPECT_EQ(composing.y(), caret.y());
    EXPECT_EQ(Text(view), "abc") << "a preedit is not text";
    EXPECT_FALSE(view.CanUndo());
}

} // namespace

// Engines that read the text around the caret (a hanja key turning the
// word in front of the caret into hanja) hear of every caret and selection
// move through QInputMethod::update, which makes the input method announce
// a new cursor rectangle; asked then, the view tells where the caret now is.
// Only the focused widget's moves are told.
TEST(MemoInputMethodUpdates, EveryCaretOrSelectionMoveIsToldToTheInputMethod)
{
    QWidget window;
    auto* view = new MemoView(Utf8CodePage());
    view->setParent(&window);
    view->resize(300, 200);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    // The focus object that QInputMethod asks exists only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(view->hasFocus());
    view->SetText("abc def\r\nghi jkl\r\nmno");
    QInputMethod& inputMethod = *QGuiApplication::inputMethod();
    // QInputMethod::update makes the input method emit this signal, which is how a move being told
    // becomes visible here.
    QSignalSpy told(&inputMethod, &QInputMethod::cursorRectangleChanged);
    const QRect textArea = view->viewport()->geometry();
    struct Move {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Move> moves = {
        {"Right", [&] { QTest::keyClick(view, Qt::Key_Right); }},
        {"Shift+Right", [&] { QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier); }},
        {"Down", [&] { QTest::keyClick(view, Qt::Key_Down); }},
        {"Ctrl+Left", [&] { QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier); }},
        {"Ctrl+End", [&] { QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier); }},
        {"a click", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(30, 8)); }},
        {"Ctrl+A", [&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); }},
        {"SetSelection", [&] { view->SetSelection(4, 6); }},
        {"typing", [&] { QTest::keyClick(view, Qt::Key_X); }},
        {"Ctrl+Z", [&] { QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        told.clear();
        move.make();
        EXPECT_GE(told.count(), 1) << "the input method was not told";
        const QVariant position = inputMethod.queryFocusObject(Qt::ImCursorPosition, {});
        const QVariant anchor = inputMethod.queryFocusObject(Qt::ImAnchorPosition, {});
        const std::size_t paragraph = view->Store().ParagraphStart(view->Caret());
        // ImCursorPosition counts UTF-16 units from the start of the caret's paragraph.
        EXPECT_EQ(position.toInt(), Position(*view, view->Caret()) - Position(*view, paragraph));
        // An anchor in another paragraph, as after Ctrl+A, cannot be given relative to the caret's
        // paragraph, so it is checked only when it shares that paragraph.
        if (view->Store().ParagraphStart(view->Anchor()) == paragraph) {
            EXPECT_EQ(anchor.toInt(), Position(*view, view->Anchor()) - Position(*view, paragraph));
        }
        // The input method keeps the rectangle in window coordinates, one pixel wide and as tall
        // as the caret. The caret is mapped from the viewport to the view, then to the window.
        EXPECT_EQ(inputMethod.cursorRectangle().toRect(),
                  QRect(view->mapTo(&window, view->CaretRect().topLeft() + textArea.topLeft()), QSize(1, view->CaretRect().height())));
    }
    // Without the focus, nothing is told.
    auto* other = new QPlainTextEdit(&window);
    other->show();
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(other->hasFocus());
    // Lets the focus change be handled before counting, so that signals it raises are not counted
    // as the view's.
    QCoreApplication::processEvents();
    told.clear();
    view->SetSelection(0, 0);
    EXPECT_EQ(told.count(), 0);
}
