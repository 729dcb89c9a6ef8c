// U+2028 (line separator) and U+2029 (paragraph separator) in the bytes are
// characters like any other: one visible mark each on the line they are on,
// one caret step, copied and read to a screen reader as themselves, and
// typed or pasted as their own bytes. Only CR LF breaks a line.

#include "ui/qt/memo/view.h"
#include "vcl/code_page.h"

#include "memo_view_fixture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QMimeData>

#include <string>
#include <vector>

namespace {

// "a", U+2028, "b", U+2029, "c", CR LF, "d".
const std::string Separated = "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\r\nd";
const QString SeparatedShown = QString::fromUtf16(u"a\u2028b\u2029c\nd");

TEST_F(MemoViewTest, SeparatorsAreOneCharacterEachOnTheLineTheyAreOn)
{
    Load(Separated);
    EXPECT_EQ(view.Store().Utf16Size(), 7u);
    // One step over each, as over any character.
    std::vector<std::size_t> stops{view.Caret()};
    for (int i = 0; i < 7; ++i) {
        Press(view, Qt::Key_Right);
        stops.push_back(view.Caret());
    }
    EXPECT_EQ(stops, (std::vector<std::size_t>{0, 1, 4, 5, 8, 9, 11, 12}));
    // Each is drawn as one mark with a width of its own, and neither breaks
    // the line: "a" to "c" stand side by side.
    const QRect line = view.CharacterRect(1);
    const QRect paragraph = view.CharacterRect(5);
    EXPECT_GT(line.width(), 0);
    EXPECT_GT(paragraph.width(), 0);
    for (const std::size_t offset : {0u, 4u, 5u, 8u})
        EXPECT_EQ(view.CharacterRect(offset).top(), line.top()) << offset;
    EXPECT_LE(view.CharacterRect(0).right(), line.left());
    EXPECT_LE(line.right(), view.CharacterRect(4).left());
    EXPECT_LE(paragraph.right(), view.CharacterRect(8).left());
    EXPECT_GT(view.CharacterRect(11).top(), line.top());
}

TEST_F(MemoViewTest, SeparatorsAreCopiedAndReadAsThemselves)
{
    Load(Separated);
    view.SelectAll();
    view.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), SeparatedShown);

    QAccessibleTextInterface& read = *QAccessible::queryAccessibleInterface(&view)->textInterface();
    EXPECT_EQ(read.characterCount(), SeparatedShown.size());
    EXPECT_EQ(read.text(0, read.characterCount()), SeparatedShown);
    int start = 0;
    int end = 0;
    EXPECT_EQ(read.textAtOffset(1, QAccessible::CharBoundary, &start, &end), QString(QChar::LineSeparator));
    EXPECT_EQ(read.textAtOffset(3, QAccessible::CharBoundary, &start, &end), QString(QChar::ParagraphSeparator));
}

TEST_F(MemoViewTest, TypedAndPastedSeparatorsAreStoredAsTheirBytes)
{
    Load("");
    Press(view, Qt::Key_unknown, {}, QString(QChar::LineSeparator));
    auto* data = new QMimeData;
    data->setText(QString::fromUtf16(u"x\u2029y\u2028"));
    QApplication::clipboard()->setMimeData(data);
    view.Paste();
    EXPECT_EQ(Text(view), "\xE2\x80\xA8x\xE2\x80\xA9y\xE2\x80\xA8");
    view.SelectAll();
    view.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"\u2028x\u2029y\u2028"));
}

} // namespace
