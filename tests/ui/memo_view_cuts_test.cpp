// MemoView's keys and double click at the cuts of a paragraph of more than
// UnitLimit bytes: they do what they do in a short paragraph, whatever
// piece of the paragraph the caret is in.

#include "memo_view_fixture.h"

#include <QTextBoundaryFinder>

#include <string>
#include <vector>

namespace {

constexpr std::size_t KiB = 1024;

// The grapheme boundary after `offset` in the UTF-8 paragraph `bytes`,
// which starts at byte 0 of the text; -1 when `offset` is not one.
std::ptrdiff_t NextGrapheme(const std::string& bytes, std::size_t offset)
{
    const QString text = QString::fromStdString(bytes);
    const int position = static_cast<int>(QString::fromStdString(bytes.substr(0, offset)).size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    if (!finder.isAtBoundary())
        return -1;
    const qsizetype next = finder.toNextBoundary();
    return static_cast<std::ptrdiff_t>(text.left(next).toUtf8().size());
}

// The unit starts inside the text's one paragraph.
std::vector<std::size_t> Cuts(MemoView& view)
{
    std::vector<std::size_t> cuts;
    const MemoLayout& layout = view.Layout();
    for (std::size_t at = layout.UnitAt(0).end; at < view.Store().Size(); at = layout.UnitAt(at).end)
        cuts.push_back(at);
    return cuts;
}

using MemoViewCuts = MemoViewTest;

// Delete at a cut takes the whole cluster after it; Backspace takes the
// last code point in front of it (a combining mark goes alone there, as
// anywhere); Ctrl+Z brings either back.
TEST_F(MemoViewCuts, DeleteAndBackspaceAtACutTakeWhatTheyTakeInAShortParagraph)
{
    const char* const clusters[] = {"e\xcc\x81", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
                                    "\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8", "\xd7\xa9\xd7\x81\xd6\xb8"};
    for (const char* cluster : clusters) {
        std::string text = "x";
        while (text.size() < 100 * KiB)
            text += cluster;
        Load(text);
        const std::vector<std::size_t> cuts = Cuts(view);
        ASSERT_GE(cuts.size(), 4u);
        for (const std::size_t cut : cuts) {
            SCOPED_TRACE(testing::Message() << "cluster " << cluster << ", cut at " << cut);
            const std::ptrdiff_t next = NextGrapheme(text, cut);
            ASSERT_GE(next, 0) << "the cut is inside a cluster";
            // (Texts compared with == : a failure would print 100 KiB.)
            view.SetSelection(cut, cut);
            Press(view, Qt::Key_Delete);
            EXPECT_TRUE(Text(view) == text.substr(0, cut) + text.substr(std::size_t(next)));
            Press(view, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_TRUE(Text(view) == text);
            const std::size_t before = view.Store().CharacterStart(cut - 1);
            view.SetSelection(cut, cut);
            Press(view, Qt::Key_Backspace);
            EXPECT_EQ(view.Caret(), before);
            EXPECT_TRUE(Text(view) == text.substr(0, before) + text.substr(cut));
            Press(view, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_TRUE(Text(view) == text);
        }
    }
}

// A word of 100 KiB holds several cuts: Ctrl+Right and Ctrl+Left pass over
// it in one step each, and a double click anywhere in it selects all of it.
TEST_F(MemoViewCuts, WordKeysAndDoubleClickCrossCuts)
{
    std::string word;
    while (word.size() < 100 * KiB)
        word += "word\xd0\xb6";
    const std::string text = "a " + word + " b";
    Load(text, 2, 2);
    ASSERT_GE(Cuts(view).size(), 4u);
    Press(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(view.Caret(), 3 + word.size());
    Press(view, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(view.Caret(), 2u);
    for (const std::size_t cut : Cuts(view)) {
        if (cut >= 2 + word.size())
            continue;
        SCOPED_TRACE(cut);
        view.SetSelection(cut, cut);
        const QPoint point = view.CaretRect().center() + QPoint(1, 0);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(view.SelectionStart(), 2u);
        EXPECT_EQ(view.SelectionEnd(), 2 + word.size());
        // Well apart in time from the next double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }
}

} // namespace
