#pragma once
// What the MemoView tests share: a shown field in a fixed font and size,
// key presses, the text as bytes, and the stock field set up alike as the
// measure of where things go.

#include "ui/qt/memo/layout.h"
#include "ui/qt/memo/view.h"
#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <cstddef>
#include <string>

inline constexpr QSize FieldSize(300, 200);

inline QFont TestFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

inline void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &release);
}

inline std::string Text(const MemoView& view)
{
    return view.Store().Snapshot().ToString();
}

// Text with '\n' breaks as the stock field holds it, as UTF-8 bytes.
inline std::string Crlf(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}

// The UTF-8 byte offset of a position in the stock field's text.
inline std::size_t ByteOf(const QString& text, int position)
{
    const QString before = text.left(position);
    return static_cast<std::size_t>(before.toUtf8().size() + before.count(QLatin1Char('\n')));
}

// A MemoView of UTF-8 text, shown, active and focused, in the test font.
class MemoViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setFont(TestFont());
        view.resize(FieldSize);
        view.SetTabTypesTab(true);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
    }

    void Load(std::string bytes, std::size_t anchor = 0, std::size_t caret = 0)
    {
        view.SetText(std::move(bytes));
        view.SetSelection(anchor, caret);
    }

    int Pitch() { return view.Layout().LineHeight(); }

    MemoView view{Utf8CodePage()};
};

// ---- where things are: the stock field is the measure ----

// The stock field as the text area had it, in the test's font and size.
class StockField {
public:
    StockField(const QString& text, Qt::Alignment alignment)
    {
        edit.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        edit.setLineWidth(2);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit.setFont(TestFont());
        edit.resize(FieldSize);
        edit.setPlainText(text);
        QTextOption option = edit.document()->defaultTextOption();
        option.setAlignment(alignment);
        edit.document()->setDefaultTextOption(option);
        edit.show();
        QCoreApplication::processEvents();
    }
    QRect CaretRect(int position) const
    {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        return edit.cursorRect(cursor);
    }
    QPlainTextEdit edit;
};

// Paragraphs that wrap, a short one, an empty one, a word longer than a line.
inline const QString Wrapped = QStringLiteral(
    "The quick brown fox jumps over the lazy dog, and then it runs far away into the woods.\n"
    "Short line\n\n"
    "Averyveryverylongwordthatcannotfitononelineatallandmustbebrokenanywhereinside it\n"
    "Last  line   with   spaces   that   wraps   somewhere   near   the   end   of   it");

// Right-to-left paragraphs (Hebrew, Arabic) with Latin words and digits in
// them, some wrapped, and a left-to-right paragraph with right-to-left runs.
inline const QString MixedDirections = QStringLiteral(
    "שלום עולם and العربية mixed, with 120 digits and more words to wrap the line\n"
    "Price 120 שקלים, or 45 دينار today and a Hebrew run שלום עולם מה שלומך היום at the end\n"
    "العدد 2024 كبير جدا 3.14!\n"
    "זהו משפט ארוך בעברית שנכתב כדי לבדוק איך השדה עוטף שורות");
