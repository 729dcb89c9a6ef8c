#pragma once
// MemoAccessibleEvents: tells assistive technologies what changed in a
// MemoView: the text inserted and removed, the caret and the selection.
// Nothing is built while no assistive technology listens.
//
// The text an event carries is bounded: at most EventTextLimit units, the
// start of the change. A select-all delete or a paste of a hundred megabytes
// announces its first 64 Ki units, so building the event costs as little as
// a keystroke's; a screen reader speaks an event's text, it does not rebuild
// the document from it (it asks the text interface for that). Its offset
// and length are always the change's own: a change whose text is cut short
// goes out as a MemoCutTextEvent, which on the Linux accessibility bus is
// sent with its true length (see atspi_text_signal.h), since Qt's bridge
// would report the length of the cut text. A removal or insertion is
// announced however much of its text is known, so replacing the whole text
// (New, Open) always announces the old text's removal and the new one's
// insertion; the removed length comes from the length of the text before
// the change, which is kept each time.
//
// The text a change removed is gone from the store when the view reports the
// change, so the bytes around the selection are kept each time the selection
// is set: what the user deletes, types over, cuts or drops is within them. A
// removal elsewhere (an undo far from the caret, the second change of a drag
// and drop's undo) is announced with whatever of its start was kept,
// possibly nothing.

#include <QObject>

#include <QAccessible>

#include <cstddef>
#include <string>

class MemoView;

// A text event whose text was cut short: Length() is the change's length,
// the event's text its start.
class MemoCutTextEvent {
public:
    explicit MemoCutTextEvent(int length) : length_(length) {}
    virtual ~MemoCutTextEvent() = default;
    int Length() const { return length_; }

private:
    int length_;
};

class MemoCutInsertEvent : public QAccessibleTextInsertEvent, public MemoCutTextEvent {
public:
    MemoCutInsertEvent(QObject* object, int position, const QString& start, int length)
        : QAccessibleTextInsertEvent(object, position, start), MemoCutTextEvent(length)
    {
    }
};

class MemoCutRemoveEvent : public QAccessibleTextRemoveEvent, public MemoCutTextEvent {
public:
    MemoCutRemoveEvent(QObject* object, int position, const QString& start, int length)
        : QAccessibleTextRemoveEvent(object, position, start), MemoCutTextEvent(length)
    {
    }
};

class MemoAccessibleEvents : public QObject {
    Q_OBJECT

public:
    static constexpr int EventTextLimit = 64 * 1024;
    // Bytes kept on each side of the selection, and of the selection itself.
    static constexpr std::size_t KeptMargin = 4 * 1024;
    static constexpr std::size_t KeptSelectionLimit = 4 * std::size_t(EventTextLimit);

    // Listens to `view`'s changes; a child of the view.
    explicit MemoAccessibleEvents(MemoView& view);

    // Where events go instead of to Qt, which drops every event while no
    // assistive technology listens: tests set one, the offscreen platform
    // never has a listener. Null gives them back to Qt.
    using Sink = void (*)(QAccessibleEvent* event);
    static void SetSink(Sink sink);

private:
    // Whether anyone takes events: a sink, or an assistive technology.
    static bool Wanted();
    static void Send(QAccessibleEvent& event);
    void OnTextChanged(std::size_t offset, std::size_t removed, std::size_t inserted);
    // Announces `removed` units at `position` replaced by `inserted`, of
    // which the texts hold the start (all of it when short enough).
    void SendChange(int position, int removed, const QString& removedText, int inserted, const QString& insertedText);
    void OnSelectionChanged();
    void SendCaretAndSelection();
    // Keeps the bytes around the selection for the next change.
    void KeepAroundSelection();
    // What of [offset, offset + length) the kept bytes hold from its start.
    QString KeptRemovedText(std::size_t offset, std::size_t length) const;

    MemoView& view_;
    std::size_t keptStart_ = 0;
    std::string kept_;
    // The length of the text in UTF-16 positions after the last change or
    // selection, -1 while nobody listened.
    int count_ = -1;
    // The caret and selection last announced, in UTF-16 positions.
    int caret_ = -1;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
};
