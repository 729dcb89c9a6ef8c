#pragma once
// The real main window for the window benchmarks, driven the way the event
// loop would drive it: key events go to the text area's widget, and every
// timed step ends with the text area painted and the posted events handled.

#include <cstddef>
#include <string>

class QWidget;
class TMemo;
class TApplication;

// Where in the text a keystroke or Page Down is measured.
enum class TextPlace { Start, Middle, End };

class MainWindow {
public:
    // Makes the application object and Form1 as the program does, shows it,
    // and lets the text area take `capacity` bytes. Needs a QApplication.
    explicit MainWindow(std::size_t capacity);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    TMemo& Memo() const;

    // Paints the text area now, then handles whatever its change posted, as
    // the event loop does before the user sees the result.
    void Paint() const;
    // A key press and release, sent to the text area's widget.
    void PressKey(int key, bool control = false) const;
    // Puts `bytes` of the system code page on the clipboard as plain text,
    // their line breaks as they are, the way another program offers text.
    void PutOnClipboard(const std::string& bytes) const;
    // Puts the caret at the start, in the middle (by the scroll bar and a
    // click, as a person would) or at the end of the text, and paints.
    // False when the text area's widget has no scroll bar to do it with.
    bool PlaceCaret(TextPlace place) const;

private:
    QWidget* TextWidget() const;
    QWidget* PaintedWidget() const;

    TApplication* application_;
};

// The process's peak resident memory (VmHWM) in bytes.
std::size_t PeakMemory();
