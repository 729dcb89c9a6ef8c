// What the text area tells a listening screen reader when its text, caret
// or selection changes.

#include "ui/qt/memo/accessible_events.h"
#include "ui/qt/memo/view.h"

#include "support/memo_accessible_fields.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <string>
#include <vector>

namespace {

using namespace memo_accessibility;

std::vector<std::string>* seenEvents = nullptr;

// " of N" for an event whose text is cut short: the change's true length.
std::string CutLength(QAccessibleEvent* event)
{
    const auto* cut = dynamic_cast<const MemoCutTextEvent*>(event);
    return cut != nullptr ? " of " + std::to_string(cut->Length()) : std::string();
}

void RecordEvent(QAccessibleEvent* event)
{
    if (seenEvents == nullptr || qobject_cast<MemoView*>(event->object()) == nullptr)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        seenEvents->push_back("insert " + std::to_string(inserted->changePosition()) + " '" +
                              Printable(inserted->textInserted()) + "'" + CutLength(event));
        break;
    }
    case QAccessible::TextRemoved: {
        auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        seenEvents->push_back("remove " + std::to_string(removed->changePosition()) + " '" +
                              Printable(removed->textRemoved()) + "'" + CutLength(event));
        break;
    }
    case QAccessible::TextUpdated: {
        auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        seenEvents->push_back("update " + std::to_string(updated->changePosition()) + " '" +
                              Printable(updated->textRemoved()) + "' -> '" + Printable(updated->textInserted()) +
                              "'");
        break;
    }
    case QAccessible::TextCaretMoved:
        seenEvents->push_back("caret " +
                              std::to_string(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition()));
        break;
    case QAccessible::TextSelectionChanged: {
        auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        seenEvents->push_back("selection " + std::to_string(selection->selectionStart()) + ".." +
                              std::to_string(selection->selectionEnd()));
        break;
    }
    default:
        break;
    }
}

// Records the view's events, as if a screen reader listened.
class MemoAccessibleEventSpy : public ::testing::Test {
protected:
    void SetUp() override
    {
        seenEvents = &events;
        MemoAccessibleEvents::SetSink(RecordEvent);
    }
    void TearDown() override
    {
        MemoAccessibleEvents::SetSink(nullptr);
        seenEvents = nullptr;
    }
    // The events `action` sends.
    template <typename Action>
    std::vector<std::string> EventsOf(Action action)
    {
        events.clear();
        action();
        return events;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(MemoAccessibleEventSpy, TypingDeletingAndMovingTellWhatChangedInUtf16Positions)
{
    // Shown: "😀 ab\ncd"; the emoji takes positions 0 and 1, the line break 5.
    Fields fields("\xF0\x9F\x98\x80 ab\r\ncd");
    MemoView& view = fields.view;
    EXPECT_EQ(EventsOf([&] { view.SetSelection(7, 7); }), (Events{"caret 5"}));
    EXPECT_EQ(EventsOf([&] { QTest::keyClicks(&view, "x"); }), (Events{"insert 5 'x'", "caret 6"}));
    EXPECT_EQ(EventsOf([&] { QTest::keyClick(&view, Qt::Key_Backspace); }), (Events{"remove 5 'x'", "caret 5"}));
    EXPECT_EQ(EventsOf([&] { QTest::keyClick(&view, Qt::Key_Delete); }), (Events{"remove 5 '\\u000A'"}));
    EXPECT_EQ(EventsOf([&] { QTest::keyClick(&view, Qt::Key_Return); }),
              (Events{"insert 5 '\\u000A'", "caret 6"}));
    EXPECT_EQ(EventsOf([&] { QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier); }),
              (Events{"caret 5", "selection 5..6"}));
    EXPECT_EQ(EventsOf([&] { QTest::keyClicks(&view, "z"); }),
              (Events{"update 5 '\\u000A' -> 'z'", "caret 6", "selection 6..6"}));
    EXPECT_EQ(EventsOf([&] { view.SetSelection(0, 0); }), (Events{"caret 0"}));
    EXPECT_EQ(EventsOf([&] { QTest::keyClick(&view, Qt::Key_Delete); }), (Events{"remove 0 '\\uD83D\\uDE00'"}));
}

// A change longer than the events' bound carries the start of its text and
// its true length, and the undo of one is announced alike; replacing the
// whole text announces the old text's removal however far from the caret
// it was.
TEST_F(MemoAccessibleEventSpy, AHugeChangeCarriesItsStartAndItsTrueLength)
{
    std::string bytes;
    for (int line = 0; bytes.size() < 3 * MemoAccessibleEvents::EventTextLimit; ++line)
        bytes += "line " + std::to_string(line) + " \xD0\xB4\xD0\xB0\r\n";
    const QString shown = Shown(bytes);
    const std::string count = std::to_string(shown.size());
    const std::string start = Printable(shown.left(MemoAccessibleEvents::EventTextLimit));
    Fields fields(bytes);
    fields.view.SelectAll();
    const Events removal = EventsOf([&] { fields.view.DeleteSelection(); });
    ASSERT_FALSE(removal.empty());
    EXPECT_EQ(removal.front(), "remove 0 '" + start + "' of " + count);

    const Events undo = EventsOf([&] { fields.view.Undo(); });
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ(undo.front(), "insert 0 '" + start + "' of " + count);

    // The caret at the end: nothing of the text's start is kept.
    fields.view.SetSelection(bytes.size(), bytes.size());
    const Events replaced = EventsOf([&] { fields.view.SetText("new"); });
    ASSERT_GE(replaced.size(), 2u);
    EXPECT_EQ(replaced[0], "remove 0 '' of " + count);
    EXPECT_EQ(replaced[1], "insert 0 'new'");

    // A short text replaced whole is one update carrying both texts.
    fields.view.SetSelection(0, 0);
    EXPECT_EQ(EventsOf([&] { fields.view.SetText("ab"); }).front(), "update 0 'new' -> 'ab'");
}

} // namespace
