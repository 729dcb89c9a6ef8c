// MemoView as the user works it: keys on bytes (CR LF, emoji, combining
// marks, escaped bytes, Cyrillic), keys on wrapped lines against the stock
// field, edits and undo, and the mouse.

#include "ui/memo_view_fixture.h"

#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// ---- keys on bytes ----

struct KeyCase {
    // Label streamed after each failed expectation, so a failure names the row of the table that
    // broke.
    const char* name;
    std::string before;
    // Byte offsets into `before`. The anchor is the fixed end and the caret the moving one, so
    // anchor 3 with caret 1 is a selection made backwards.
    std::size_t anchor, caret;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Text the key event carries, as UTF-16. It is empty for keys that type nothing.
    const char16_t* text;
    // The whole byte text expected after the key, compared exactly, so a lost or stray CR or LF
    // byte fails the row.
    std::string after;
    // Expected byte offsets after the key; a collapsed selection has both equal.
    std::size_t anchorAfter, caretAfter;
};

const std::string Emoji = "\xF0\x9F\x98\x80";                     // U+1F600
const std::string Flag = "\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA";      // two regional indicators
const std::string Accented = "e\xCC\x81";                          // e + combining acute
const std::string Cyrillic = "\xD0\xB6\xD1\x8B";                   // жы
const std::string Shin = "\xD7\xA9";                               // ש
// Paragraphs longer than a layout unit whose first strong letter is Hebrew:
// plainly, and inside an isolate (U+2067 ... U+2069), which the layout does
// not look into but the cursor keys do.
const std::string LongRightToLeft = Shin + std::string(70 * 1024, 'a');
// The isolate opener and closer are three bytes each and Shin is two, so the letters start at byte
// 8. Offset 60000 therefore lies among the 71680 'a' bytes, as it does in LongRightToLeft.
const std::string LongIsolated = "\xE2\x81\xA7" + Shin + "\xE2\x81\xA9" + std::string(70 * 1024, 'a');

// The empty modifier set, named so that rows read alike.
const Qt::KeyboardModifiers None;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// Each row is one Load, one key press and three checks. The first row shows how: 'a' is one byte
// and the emoji four, so offset 5 is after the emoji. Backspace removes bytes 1 to 5 and leaves
// "ab" with the caret at 1. In the Cyrillic rows each letter is two bytes, so offset 4 is the end
// and one step back is offset 2.
const KeyCase KeyCases[] = {
    // Backspace takes one character: a code point, or a CR LF pair.
    {"backspace takes an emoji whole", "a" + Emoji + "b", 5, 5, Qt::Key_Backspace, None, u"", "ab", 1, 1},
    {"backspace takes a combining mark alone", "a" + Accented + "b", 4, 4, Qt::Key_Backspace, None, u"", "aeb", 2, 2},
    {"backspace takes one regional indicator", "a" + Flag + "b", 9, 9, Qt::Key_Backspace, None, u"",
     "a" + Flag.substr(0, 4) + "b", 5, 5},
    {"backspace takes CR LF", "ab\r\ncd", 4, 4, Qt::Key_Backspace, None, u"", "abcd", 2, 2},
    {"backspace takes one escaped byte", "a\xFF\xFE" "b", 3, 3, Qt::Key_Backspace, None, u"", "a\xFF" "b", 2, 2},
    {"backspace takes a Cyrillic letter", Cyrillic, 4, 4, Qt::Key_Backspace, None, u"", Cyrillic.substr(0, 2), 2, 2},
    {"shift+backspace is backspace", "ab", 2, 2, Qt::Key_Backspace, Shift, u"", "a", 1, 1},
    {"backspace at the start does nothing", "ab", 0, 0, Qt::Key_Backspace, None, u"", "ab", 0, 0},
    {"backspace takes the selection only", "abcd", 1, 3, Qt::Key_Backspace, None, u"", "ad", 1, 1},
    // Delete takes what the eye sees as one character.
    {"delete takes a letter with its mark", "a" + Accented + "b", 1, 1, Qt::Key_Delete, None, u"", "ab", 1, 1},
    {"delete takes a flag whole", "a" + Flag + "b", 1, 1, Qt::Key_Delete, None, u"", "ab", 1, 1},
    {"delete takes CR LF", "ab\r\ncd", 2, 2, Qt::Key_Delete, None, u"", "abcd", 2, 2},
    {"delete at the end does nothing", "ab", 2, 2, Qt::Key_Delete, None, u"", "ab", 2, 2},
    {"delete takes the selection", "abcd", 3, 1, Qt::Key_Delete, None, u"", "ad", 1, 1},
    // The caret never stops inside a character or between CR and LF.
    {"right steps over CR LF", "a\r\nb", 1, 1, Qt::Key_Right, None, u"", "a\r\nb", 3, 3},
    {"left steps over CR LF", "a\r\nb", 3, 3, Qt::Key_Left, None, u"", "a\r\nb", 1, 1},
    {"right steps over a letter with its mark", "a" + Accented + "b", 1, 1, Qt::Key_Right, None, u"",
     "a" + Accented + "b", 4, 4},
    {"left steps over an emoji", "a" + Emoji, 5, 5, Qt::Key_Left, None, u"", "a" + Emoji, 1, 1},
    {"right steps over one escaped byte", "a\xFF\xFE", 1, 1, Qt::Key_Right, None, u"", "a\xFF\xFE", 2, 2},
    {"right steps over a Cyrillic letter", Cyrillic, 0, 0, Qt::Key_Right, None, u"", Cyrillic, 2, 2},
    {"left ends a selection at its start", "abcd", 1, 3, Qt::Key_Left, None, u"", "abcd", 1, 1},
    {"right ends a selection at its end", "abcd", 3, 1, Qt::Key_Right, None, u"", "abcd", 3, 3},
    {"shift+right extends the selection", "a" + Emoji, 0, 1, Qt::Key_Right, Shift, u"", "a" + Emoji, 0, 5},
    // Left and Right go by the order of the text: the other way round in a
    // right-to-left paragraph, deep in a long one too.
    {"left goes forward in a right-to-left paragraph", Shin + Shin, 2, 2, Qt::Key_Left, None, u"", Shin + Shin, 4, 4},
    {"right ends a right-to-left selection at its start", Shin + Shin, 4, 0, Qt::Key_Right, None, u"", Shin + Shin,
     0, 0},
    {"right goes back far into a long right-to-left paragraph", LongRightToLeft, 60000, 60000, Qt::Key_Right, None,
     u"", LongRightToLeft, 59999, 59999},
    {"left goes forward far into a paragraph begun by an isolate", LongIsolated, 60000, 60000, Qt::Key_Left, None,
     u"", LongIsolated, 60001, 60001},
    {"ctrl+left goes forward too", Shin + " " + Shin, 0, 0, Qt::Key_Left, Ctrl, u"", Shin + " " + Shin, 3, 3},
    {"up on the first line does nothing", "ab\r\ncd", 0, 1, Qt::Key_Up, None, u"", "ab\r\ncd", 0, 1},
    {"down on the last line does nothing", "ab\r\ncd", 5, 5, Qt::Key_Down, None, u"", "ab\r\ncd", 5, 5},
    {"ctrl+end goes to the end", "ab\r\ncd", 1, 1, Qt::Key_End, Ctrl, u"", "ab\r\ncd", 6, 6},
    {"ctrl+shift+home selects to the start", "ab\r\ncd", 5, 5, Qt::Key_Home, Ctrl | Shift, u"", "ab\r\ncd", 5, 0},
    {"ctrl+a selects all", "ab\r\ncd", 1, 1, Qt::Key_A, Ctrl, u"a", "ab\r\ncd", 0, 6},
    // Words: punctuation is a word of its own, spaces go with the word
    // before them, a line break is one step.
    {"ctrl+right to the end of a word", "foo, bar.baz", 0, 0, Qt::Key_Right, Ctrl, u"", "foo, bar.baz", 3, 3},
    {"ctrl+right over punctuation", "foo, bar.baz", 3, 3, Qt::Key_Right, Ctrl, u"", "foo, bar.baz", 5, 5},
    {"ctrl+left to a word start", "foo, bar.baz", 12, 12, Qt::Key_Left, Ctrl, u"", "foo, bar.baz", 9, 9},
    {"ctrl+right over a line break", "foo\r\n  bar", 3, 3, Qt::Key_Right, Ctrl, u"", "foo\r\n  bar", 5, 5},
    {"ctrl+left over a line break", "foo\r\nbar", 5, 5, Qt::Key_Left, Ctrl, u"", "foo\r\nbar", 3, 3},
    {"ctrl+backspace takes a word and its spaces", "foo bar  baz", 9, 9, Qt::Key_Backspace, Ctrl, u"", "foo baz", 4, 4},
    {"ctrl+backspace takes part of a word", "foo bar  baz", 5, 5, Qt::Key_Backspace, Ctrl, u"", "foo ar  baz", 4, 4},
    {"ctrl+backspace takes a line break", "foo\r\nbar", 5, 5, Qt::Key_Backspace, Ctrl, u"", "foobar", 3, 3},
    {"ctrl+delete takes a word and its spaces", "foo bar  baz", 0, 0, Qt::Key_Delete, Ctrl, u"", "bar  baz", 0, 0},
    {"ctrl+delete takes the rest of a word", "foo bar  baz", 5, 5, Qt::Key_Delete, Ctrl, u"", "foo bbaz", 5, 5},
    {"ctrl+backspace takes the selection only", "foo bar", 2, 6, Qt::Key_Backspace, Ctrl, u"", "for", 2, 2},
    // Line breaks and typing.
    {"enter makes CR LF", "ab", 1, 1, Qt::Key_Return, None, u"\r", "a\r\nb", 3, 3},
    {"shift+enter makes CR LF too", "ab", 1, 1, Qt::Key_Return, Shift, u"\r", "a\r\nb", 3, 3},
    {"keypad enter makes CR LF", "ab", 1, 1, Qt::Key_Enter, Qt::KeypadModifier, u"\r", "a\r\nb", 3, 3},
    {"typing replaces the selection", "abcd", 1, 3, Qt::Key_X, None, u"x", "axd", 2, 2},
    {"typing Cyrillic writes UTF-8", "ab", 1, 1, 0x416, None, u"ж", "a\xD0\xB6" "b", 3, 3},
    {"typing an emoji writes four bytes", "", 0, 0, Qt::Key_unknown, None, u"\U0001F600", Emoji, 4, 4},
    {"tab types a tab", "ab", 1, 1, Qt::Key_Tab, None, u"\t", "a\tb", 2, 2},
    {"ctrl+alt types (AltGr)", "ab", 1, 1, Qt::Key_Q, Ctrl | Qt::AltModifier, u"@", "a@b", 2, 2},
    {"alt+letter types", "ab", 1, 1, Qt::Key_Q, Qt::AltModifier, u"q", "aqb", 2, 2},
    {"ctrl+letter does not type", "ab", 1, 1, Qt::Key_Q, Ctrl, u"q", "ab", 1, 1},
    {"control characters do not type", "ab", 1, 1, Qt::Key_Escape, None, u"\x1b", "ab", 1, 1},
};

// All rows run in one view, one after another. Load sets the text and the selection anew each
// time, so no row depends on the one before it.
TEST_F(MemoViewTest, KeysActOnCharactersNotBytes)
{
    for (const KeyCase& test : KeyCases) {
        Load(test.before, test.anchor, test.caret);
        // fromUtf16 turns the row's literal into the key's text. For the emoji row that literal is
        // a surrogate pair, and the row expects the four UTF-8 bytes of one code point.
        Press(view, test.key, test.modifiers, QString::fromUtf16(test.text));
        EXPECT_EQ(Text(view), test.after) << test.name;
        EXPECT_EQ(view.Anchor(), test.anchorAfter) << test.name;
        EXPECT_EQ(view.Caret(), test.caretAfter) << test.name;
    }
}

TEST_F(MemoViewTest, CtrlLettersWorkByTheirPlaceOnTheKeyboard)
{
    // The caret is at the end, so the typed 'x' is appended and is the step that the Ctrl press
    // below takes back.
    Load("ab", 2, 2);
    Press(view, Qt::Key_X, None, QStringLiteral("x"));
    ASSERT_EQ(Text(view), "abx");
    // Ctrl+Я sits on Z: it undoes, and types nothing.
    Press(view, 0x42F, Ctrl, QStringLiteral("я"));
    // Getting "ab" back shows both halves: the 'x' was undone and the Cyrillic letter was not
    // inserted.
    EXPECT_EQ(Text(view), "ab");
    // Ctrl+Shift+Z redoes and brings the 'x' back, which shows that the step before was an undo
    // and not a swallowed key.
    Press(view, Qt::Key_Z, Ctrl | Shift);
    EXPECT_EQ(Text(view), "abx");
}

TEST_F(MemoViewTest, InsertDoesNotSwitchToOverwriting)
{
    Load("ab", 0, 0);
    Press(view, Qt::Key_Insert);
    Press(view, Qt::Key_X, None, QStringLiteral("x"));
    // The 'x' lands before "ab" and the 'a' stays. That would not hold if Insert had switched the
    // view to overwriting.
    EXPECT_EQ(Text(view), "xab");
}

// The view accepts a ShortcutOverride when it keeps the key for itself and ignores it when a
// shortcut should get the key. The table mixes both kinds. Ctrl with the Cyrillic letter on the C
// key is left alone just like Ctrl+C.
TEST_F(MemoViewTest, ShortcutOverrideLeavesTheMenuItsKeys)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text;
        // True when the view is expected to accept the override and keep the key.
        bool taken;
    } cases[] = {
        {Qt::Key_Z, Ctrl, u"", true},         {Qt::Key_V, Ctrl, u"", true},
        {Qt::Key_A, Ctrl, u"", true},         {Qt::Key_Left, None, u"", true},
        {Qt::Key_A, None, u"a", true},        {Qt::Key_Backspace, None, u"", true},
        {Qt::Key_Insert, Ctrl, u"", true},    {Qt::Key_C, Ctrl, u"", false},
        {0x421, Ctrl, u"с", false},           {Qt::Key_N, Ctrl, u"", false},
        {Qt::Key_S, Ctrl, u"", false},        {Qt::Key_F, Ctrl, u"", false},
        {Qt::Key_F1, None, u"", false},       {Qt::Key_Escape, None, u"", false},
    };
    for (const Case& test : cases) {
        QKeyEvent override(QEvent::ShortcutOverride, test.key, test.modifiers, QString::fromUtf16(test.text));
        // Events start out accepted, so the flag is cleared first. Otherwise isAccepted would be
        // true even when the view never touched the event.
        override.ignore();
        QApplication::sendEvent(&view, &override);
        // The message names the key combination of the failing row.
        EXPECT_EQ(override.isAccepted(), test.taken)
            << QKeySequence(QKeyCombination(test.modifiers, Qt::Key(test.key))).toString().toStdString();
    }
}

// Built without the fixture, because the fixture turns SetTabTypesTab on. Here the view starts
// fresh, with a line edit after it to receive the focus.
TEST(MemoViewFocus, TabMovesTheFocusUnlessTabsAreTyped)
{
    QWidget window;
    // The layout reparents both widgets to `window`, which deletes them when it goes out of scope.
    auto* layout = new QVBoxLayout(&window);
    auto* view = new MemoView(Utf8CodePage());
    auto* next = new QLineEdit;
    layout->addWidget(view);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    // With tabs not typed, Tab moves the focus to the next widget and leaves the text empty.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(Text(*view), "");

    // From here on the same key stays in the view and inserts a tab character.
    view->SetTabTypesTab(true);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(Text(*view), "\t");
}

// Keys whose answer depends on where the lines wrap.
TEST_F(MemoViewTest, LineKeysOnWrappedTextMatchTheStockField)
{
    // The view gets CR LF breaks and the stock field gets plain '\n', which it counts as one
    // position. ByteOf maps positions between the two.
    Load(Crlf(Wrapped));
    StockField stock(Wrapped, Qt::AlignLeft);
    const int keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down};
    for (int key : keys) {
        // Every third position, up to and including the end, keeps the run short.
        for (int position = 0; position <= Wrapped.size(); position += 3) {
            QTextCursor cursor(stock.edit.document());
            cursor.setPosition(position);
            stock.edit.setTextCursor(cursor);
            // Both fields start with a collapsed selection at the same place, converted to bytes
            // for the view.
            view.SetSelection(ByteOf(Wrapped, position), ByteOf(Wrapped, position));
            // Each key is pressed twice from the same start, so a second step that depends on what
            // the first left behind is checked too.
            for (int times = 0; times < 2; ++times) {
                QTest::keyClick(&stock.edit, Qt::Key(key));
                Press(view, key);
                // ASSERT stops at the first mismatch, so one layout difference does not flood the
                // log. The message gives the key, the press count and the start position.
                ASSERT_EQ(view.Caret(), ByteOf(Wrapped, stock.edit.textCursor().position()))
                    << QKeySequence(key).toString().toStdString() << " x" << times + 1 << " from " << position;
            }
        }
    }
}

// ---- editing ----

TEST_F(MemoViewTest, InsertedTextGetsCrLfAndTheCodePage)
{
    // Only CR, LF and CR LF are line breaks; the separators are characters.
    Load("");
    view.InsertText(QStringLiteral("a\nb\u2029c\u2028d\r\ne\rf"));
    // LF, CR LF and the lone CR all become CR LF. U+2029 and U+2028 stay as characters, three
    // UTF-8 bytes each.
    EXPECT_EQ(Text(view), "a\r\nb\xE2\x80\xA9" "c\xE2\x80\xA8" "d\r\ne\r\nf");
    // InsertText leaves the caret after what it inserted; from an empty start that is the full
    // length.
    EXPECT_EQ(view.Caret(), Text(view).size());

    // A second view that is never shown, in windows-1251. InsertText works on it all the same.
    MemoView cyrillic(*FindCodePage("windows-1251"));
    cyrillic.InsertText(QStringLiteral("Жä€\u2028"));
    // Characters the code page has are written as its single bytes. The ä and U+2028, which
    // windows-1251 lacks, become '?'.
    EXPECT_EQ(Text(cyrillic), "\xC6?\x88?");
}

TEST_F(MemoViewTest, EveryEditIsToldOnceWithItsSpan)
{
    Load("abcd", 1, 3);
    QSignalSpy changes(&view, &MemoView::TextChanged);
    QSignalSpy selections(&view, &MemoView::SelectionChanged);
    // The key carries two characters, so one key event replaces "bc" with "xy".
    Press(view, Qt::Key_X, None, QStringLiteral("xy"));
    // There is one TextChanged for the whole replacement, not one for the removal and one for the
    // insertion.
    ASSERT_EQ(changes.size(), 1);
    // The arguments are offset 1, where the selection began, then 2 and 2: the two bytes taken and
    // the two typed.
    EXPECT_EQ(changes[0][0].value<std::size_t>(), 1u);
    EXPECT_EQ(changes[0][1].value<std::size_t>(), 2u);
    EXPECT_EQ(changes[0][2].value<std::size_t>(), 2u);
    // The number of SelectionChanged signals is left open; only that it fires is required.
    EXPECT_GE(selections.size(), 1);
}

TEST_F(MemoViewTest, SelectionEndsLandOnCharacterBoundaries)
{
    Load("a\r\n" + Emoji);
    // Offset 2 lies between CR and LF, and offset 5 lies inside the emoji's bytes 3 to 6. Both
    // ends move back to the start of the character they fell in, 1 and 3.
    view.SetSelection(2, 5);
    EXPECT_EQ(view.Anchor(), 1u);
    EXPECT_EQ(view.Caret(), 3u);
    // An offset past the end is clamped to the length, 3 + 4 = 7.
    view.SetSelection(0, 100);
    EXPECT_EQ(view.Caret(), 7u);
}

TEST_F(MemoViewTest, UndoAndRedoGiveBackTextAndCaret)
{
    Load("ab", 2, 2);
    // These keys have text and no key code, so only the text decides what is typed.
    for (const char16_t* text : {u"x", u"y"})
        Press(view, Qt::Key_unknown, None, QString::fromUtf16(text));
    Press(view, Qt::Key_Return, None, QStringLiteral("\r"));
    // The first undo takes back only the line break, which leaves the caret after "abxy".
    Press(view, Qt::Key_Z, Ctrl);
    EXPECT_EQ(Text(view), "abxy");
    EXPECT_EQ(view.Caret(), 4u);
    // The second undo removes x and y together, so consecutive typing forms one undo step. The
    // caret returns to 2, where it was before.
    Press(view, Qt::Key_Z, Ctrl);
    EXPECT_EQ(Text(view), "ab");
    EXPECT_EQ(view.Caret(), 2u);
    // Ctrl+Shift+Z redoes the typing. The line break is still left to redo, so CanRedo stays true.
    Press(view, Qt::Key_Z, Ctrl | Shift);
    EXPECT_EQ(Text(view), "abxy");
    EXPECT_TRUE(view.CanRedo());
}

TEST_F(MemoViewTest, NewTextStartsAfresh)
{
    // A selection followed by an edit leaves a caret, an anchor and an undo step that SetText must
    // clear.
    Load("abc", 1, 2);
    Press(view, Qt::Key_X, None, QStringLiteral("x"));
    // SetText resets the caret, the anchor, the scroll offset and the undo history instead of
    // carrying them over to the new text.
    view.SetText("new\r\ntext");
    EXPECT_EQ(view.Caret(), 0u);
    EXPECT_EQ(view.Anchor(), 0u);
    EXPECT_EQ(view.TopOffset(), 0u);
    EXPECT_FALSE(view.CanUndo());
}

// ---- the mouse ----

// A mouse event with the left button changing (press, release, double
// click) or held (`buttons`) during a move.
void Mouse(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
{
    // No button changes during a move, so the button is NoButton for moves; the held state goes in
    // `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), widget.mapToGlobal(QPointF(point)), button, buttons, {});
    QApplication::sendEvent(&widget, &event);
}

TEST_F(MemoViewTest, ClicksSelectCharactersWordsAndParagraphs)
{
    Load("hello brave new world\r\nsecond line");
    // Finds the point for a byte offset by putting the caret there and reading its rectangle. The
    // centre shifted one pixel right puts the point just past the caret line.
    auto at = [&](std::size_t offset) {
        view.SetSelection(offset, offset);
        return view.CaretRect().center() + QPoint(1, 0);
    };
    QWidget& viewport = *view.viewport();
    // In "hello brave new world", offset 8 is inside "brave" (bytes 6 to 10), 13 is inside "new"
    // (12 to 14), and 21 is the end of "world".
    const QPoint brave = at(8), newWord = at(13), worldEnd = at(21);
    // The caret goes back to 0, so the first click has something to change.
    view.SetSelection(0, 0);
    QTest::mouseClick(&viewport, Qt::LeftButton, {}, brave);
    EXPECT_EQ(view.Caret(), 8u);
    // Shift+click keeps the anchor from the earlier click and moves only the caret.
    QTest::mouseClick(&viewport, Qt::LeftButton, Qt::ShiftModifier, newWord);
    EXPECT_EQ(view.Anchor(), 8u);
    EXPECT_EQ(view.Caret(), 13u);

    // A press inside the selection may start a drag; without one the
    // release places the caret.
    view.SetSelection(2, 15);
    // Offset 8 lies inside the selection 2 to 15. The release, with no move between, drops the
    // selection and puts the caret at 8.
    QTest::mouseClick(&viewport, Qt::LeftButton, {}, brave);
    EXPECT_EQ(view.Anchor(), 8u);
    EXPECT_EQ(view.Caret(), 8u);

    // Double click: a word; a drag after it extends by whole words.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The wait before this lets the earlier clicks expire. The events are sent by hand, because a
    // double click needs press, release and MouseButtonDblClick in that order.
    Mouse(viewport, QEvent::MouseButtonPress, brave, Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, brave, Qt::NoButton);
    Mouse(viewport, QEvent::MouseButtonDblClick, brave, Qt::LeftButton);
    // The double click selects the word alone, 6 to 11, without the space after it.
    EXPECT_EQ(view.Anchor(), 6u);
    EXPECT_EQ(view.Caret(), 11u);
    Mouse(viewport, QEvent::MouseMove, newWord, Qt::LeftButton);
    // Two pixels before the end of "world" is still inside the word, yet the caret goes to 21, the
    // word's end.
    Mouse(viewport, QEvent::MouseMove, worldEnd - QPoint(2, 0), Qt::LeftButton);
    EXPECT_EQ(view.Anchor(), 6u);
    EXPECT_EQ(view.Caret(), 21u);
    Mouse(viewport, QEvent::MouseButtonRelease, worldEnd, Qt::NoButton);

    // A third click soon after: the paragraph with its line break.
    Mouse(viewport, QEvent::MouseButtonPress, brave, Qt::LeftButton);
    // A press right after the double click counts as a third click. It selects the first
    // paragraph, 21 letters plus CR LF, so 0 to 23.
    EXPECT_EQ(view.Anchor(), 0u);
    EXPECT_EQ(view.Caret(), 23u);
    Mouse(viewport, QEvent::MouseButtonRelease, brave, Qt::NoButton);
}

TEST_F(MemoViewTest, DroppedTextGoesInWhereItIsDropped)
{
    Load("hello world");
    view.SetSelection(6, 6);
    // The point for offset 6, the start of "world". The caret then goes back to 0, so only the
    // drop can move it there.
    const QPoint point = view.CaretRect().center();
    view.SetSelection(0, 0);
    QMimeData data;
    data.setText(QStringLiteral("big\n"));
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &enter);
    // The drag enter must be accepted, or no drop would follow.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &drop);
    // The '\n' from the mime text is stored as CR LF. The caret ends after the 5 inserted bytes, 6
    // + 5 = 11.
    EXPECT_EQ(Text(view), "hello big\r\nworld");
    EXPECT_EQ(view.Caret(), 11u);
    // One Undo removes the whole drop.
    view.Undo();
    EXPECT_EQ(Text(view), "hello world");
}

} // namespace
