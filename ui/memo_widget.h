#pragma once
// The widget behind TMemo: Qt's plain-text editor with the clipboard kept to
// plain text in both directions.

#include <QPlainTextEdit>

class MemoWidget : public QPlainTextEdit {
public:
    MemoWidget() = default;

protected:
    // The editing keys with Ctrl (copy, paste, undo, select all, ...) work
    // by the physical key in every keyboard layout, as the menu's do.
    void keyPressEvent(QKeyEvent* event) override;
    // Qt crashes pasting from an empty clipboard on some desktops: paste
    // only text that is there.
    void insertFromMimeData(const QMimeData* source) override;
    // A copy puts plain text only on the clipboard, however large.
    QMimeData* createMimeDataFromSelection() const override;
};
