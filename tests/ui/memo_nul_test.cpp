// Text that comes in holding a NUL ends at the NUL, whichever road it takes
// into the field: a file's text ends at its first NUL when it is opened, so
// a NUL in the field would let Save write what the next Open drops.

#include "ui/qt/memo/view.h"
#include "vcl/code_page.h"

#include "support/memo_accessible_fields.h"
#include "memo_view_fixture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace std::string_literals;

// One road into the field. Each starts from "<x>" (bytes) and puts its text
// where the "x" is, or in front of it where the road only inserts.
struct Road {
    const char* name;
    // Whether the road replaces the "x" (true) or goes in before it.
    bool replacesX;
    std::function<void(MemoView&, const QString&)> put;
};

// "<x>" with the "x" selected, or the caret in front of it.
void Prepare(MemoView& view, bool replacesX)
{
    view.SetText("<x>");
    view.SetSelection(1, replacesX ? 2 : 1);
}

void Paste(MemoView& view, const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    QApplication::clipboard()->setMimeData(data);
    view.Paste();
}

// The X11 way: a middle click pastes the primary selection where it is.
void MiddleClick(MemoView& view, const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    QApplication::clipboard()->setMimeData(data, QClipboard::Selection);
    const QPoint point = view.CaretRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, point, view.viewport()->mapToGlobal(point), Qt::MiddleButton,
                      Qt::MiddleButton, {});
    QApplication::sendEvent(view.viewport(), &press);
}

void Drop(MemoView& view, const QString& text)
{
    const QPoint point = view.CaretRect().center();
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &drop);
}

void Commit(MemoView& view, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&view, &event);
}

QAccessibleEditableTextInterface& Editable(MemoView& view)
{
    return *QAccessible::queryAccessibleInterface(&view)->editableTextInterface();
}

const Road Roads[] = {
    {"Paste", true, Paste},
    {"MiddleClick", false, MiddleClick},
    {"Drop", false, Drop},
    {"InputMethodCommit", true, Commit},
    {"AccessibleInsert", false, [](MemoView& v, const QString& t) { Editable(v).insertText(1, t); }},
    {"AccessibleReplace", true, [](MemoView& v, const QString& t) { Editable(v).replaceText(1, 2, t); }},
};

void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.name;
}

class MemoNulCut : public MemoViewTest, public ::testing::WithParamInterface<Road> {};

TEST_P(MemoNulCut, TextEndsAtItsFirstNulAndAScreenReaderReadsWhatIsCounted)
{
    const Road& road = GetParam();
    if (road.name == std::string("MiddleClick") && !QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the platform has no primary selection (X11 has)";
    const struct {
        QString text;
        std::string kept;
    } cases[] = {
        {QString::fromUtf16(u"before\0after", 12), "before"},
        {QString::fromUtf16(u"\0after", 6), ""},
        {QString::fromUtf16(u"before\0", 7), "before"},
        {QString::fromUtf16(u"\u0436\0\u0436", 3), "\u0436"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(memo_accessibility::Printable(c.text));
        Prepare(view, road.replacesX);
        road.put(view, c.text);
        const std::string expected = "<" + c.kept + (road.replacesX ? ">" : "x>");
        EXPECT_EQ(Text(view), expected);
        QAccessibleTextInterface& read = *QAccessible::queryAccessibleInterface(&view)->textInterface();
        const QString shown = QString::fromStdString(expected);
        EXPECT_EQ(read.characterCount(), shown.size());
        EXPECT_EQ(read.text(0, read.characterCount()), shown);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, MemoNulCut, ::testing::ValuesIn(Roads),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
