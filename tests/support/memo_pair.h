#pragma once
// Two text fields side by side, of the same size and font, given the same
// keys and mouse input one after the other and then read back in the
// document's own terms: the text as code-page bytes with CR LF breaks, the
// caret, the anchor and the top visual line as byte offsets.
//
// The first field is Qt's stock plain-text editor, set up as the text area
// was before it had an engine of its own: how it behaves is how the text
// area must behave. The second is MemoView, the field under test.

#include "ui/qt/memo/view.h"
#include "ui/qt/virtual_keys.h"
#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeySequence>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QWheelEvent>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ---- the two fields ----

// The frame and scroll bars of the window's text area: a sunken two-pixel
// panel with a vertical scroll bar always shown and never a horizontal one.
inline void ConfigureFrame(QAbstractScrollArea& field)
{
    field.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field.setLineWidth(2);
    field.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field.setFocusPolicy(Qt::StrongFocus);
}

// The stock field as the text area had it: words wrapped at the field's
// width (anywhere inside a word too long for a line), Tab typing a tab, Ctrl
// shortcuts by the physical key, and plain text only to and from the
// clipboard.
class StockMemo : public QPlainTextEdit {
public:
    StockMemo()
    {
        ConfigureFrame(*this);
        setTabChangesFocus(false);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // The UTF-16 position that starts the first visual line whose top is
    // inside the viewport.
    int TopLineStart() const
    {
        const QTextBlock block = firstVisibleBlock();
        const qreal blockTop = blockBoundingGeometry(block).translated(contentOffset()).top();
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            if (blockTop + layout->lineAt(i).y() >= -0.5)
                return block.position() + layout->lineAt(i).textStart();
        }
        return block.next().isValid() ? block.next().position() : block.position();
    }

protected:
    // Ctrl with a Cyrillic letter acts as Ctrl with the Latin letter on the
    // same key, so Ctrl+Я undoes in a Russian layout as Ctrl+Z does.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool latinLetter = event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z;
        const unsigned key = VirtualKeyOf(*event);
        if ((event->modifiers() & Qt::ControlModifier) && !latinLetter && key >= 'A' && key <= 'Z') {
            QKeyEvent latin(event->type(), static_cast<int>(key), event->modifiers(), event->nativeScanCode(),
                            event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                            event->isAutoRepeat());
            QPlainTextEdit::keyPressEvent(&latin);
            event->setAccepted(latin.isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    // Pasting from an empty clipboard does nothing.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source == nullptr || !source->hasText() || source->text().isEmpty())
            return;
        QPlainTextEdit::insertFromMimeData(source);
    }
    // A copy is plain text with '\n' line breaks.
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        QString text = textCursor().selection().toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        data->setText(text);
        return data;
    }
};

// What the comparison reads of a field, in bytes of the system code page.
class MemoSide {
public:
    virtual ~MemoSide() = default;
    virtual const char* Name() const = 0;
    virtual QAbstractScrollArea& Widget() = 0;
    // Makes `bytes` (CR LF breaks only) the whole text as opening a file
    // does: caret at the start, first line at the top, undo history empty.
    virtual void Load(const std::string& bytes) = 0;
    virtual std::string Text() const = 0;
    virtual std::size_t Caret() const = 0;
    virtual std::size_t Anchor() const = 0;
    // The offset of the first character on the top visual line.
    virtual std::size_t Top() const = 0;
    // Puts every line at the left, centre or right, as the window's
    // alignment command does.
    virtual void Align(Qt::Alignment alignment) = 0;
};

inline std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size())};
}

class StockSide : public MemoSide {
public:
    explicit StockSide(QWidget* parent) : edit_(new StockMemo) { edit_->setParent(parent); }
    const char* Name() const override { return "stock"; }
    QAbstractScrollArea& Widget() override { return *edit_; }
    void Load(const std::string& bytes) override
    {
        QTextDocument* document = edit_->document();
        document->setUndoRedoEnabled(false);
        document->clear();
        const std::u16string text = SystemCodePage().Decode(bytes, LineBreaks::Paragraphs);
        QTextCursor(document).insertText(QString::fromStdU16String(text));
        document->setUndoRedoEnabled(true);
        edit_->setTextCursor(QTextCursor(document));
        edit_->verticalScrollBar()->setValue(0);
        document->clearUndoRedoStacks();
    }
    std::string Text() const override { return SystemCodePage().Encode(View(Raw()), LineBreaks::Paragraphs); }
    std::size_t Caret() const override { return BytesBefore(edit_->textCursor().position()); }
    std::size_t Anchor() const override { return BytesBefore(edit_->textCursor().anchor()); }
    std::size_t Top() const override { return BytesBefore(edit_->TopLineStart()); }
    void Align(Qt::Alignment alignment) override
    {
        QTextOption option = edit_->document()->defaultTextOption();
        option.setAlignment(alignment);
        edit_->document()->setDefaultTextOption(option);
    }

private:
    // The stock field's text with its block and line separators as the
    // '\n' that the code page writes as CR LF.
    QString Raw() const
    {
        return edit_->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    }
    // A position counts UTF-16 units with one for each paragraph break: the
    // bytes that the text in front of it encodes to.
    std::size_t BytesBefore(int position) const
    {
        return SystemCodePage().EncodedLength(View(Raw().left(position)), LineBreaks::Paragraphs);
    }

    StockMemo* edit_;
};

class ViewSide : public MemoSide {
public:
    explicit ViewSide(QWidget* parent) : view_(new MemoView(SystemCodePage()))
    {
        view_->setParent(parent);
        ConfigureFrame(*view_);
        view_->SetWordWrap(true);
        view_->SetTabTypesTab(true);
    }
    const char* Name() const override { return "view"; }
    QAbstractScrollArea& Widget() override { return *view_; }
    void Load(const std::string& bytes) override { view_->SetText(std::string(bytes)); }
    std::string Text() const override { return view_->Store().Snapshot().ToString(); }
    std::size_t Caret() const override { return view_->Caret(); }
    std::size_t Anchor() const override { return view_->Anchor(); }
    std::size_t Top() const override { return view_->TopOffset(); }
    void Align(Qt::Alignment alignment) override { view_->SetAlignment(alignment); }

private:
    MemoView* view_;
};

struct MemoState {
    std::string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;
    std::size_t top = 0;
    // What the clipboard held after the step.
    QString clipboard;
    bool operator==(const MemoState&) const = default;
};

inline MemoState StateOf(const MemoSide& side)
{
    return {side.Text(), side.Caret(), side.Anchor(), side.Top(), QGuiApplication::clipboard()->text()};
}

// Text in a log: characters as they are, undecodable bytes as \xHH, control
// characters and combining marks escaped, so a failure reads without a
// debugger.
inline std::string ShownText(std::u16string_view text)
{
    QString shown = QStringLiteral("\"");
    for (const char16_t unit : text) {
        const QChar character(unit);
        if (unit == u'\r')
            shown += QStringLiteral("\\r");
        else if (unit == u'\n')
            shown += QStringLiteral("\\n");
        else if (unit == u'\t')
            shown += QStringLiteral("\\t");
        else if (unit == u'"' || unit == u'\\')
            shown += QLatin1Char('\\') + character;
        else if ((unit >= 0xDC80 && unit <= 0xDCFF) || unit < 0x20)
            shown += QStringLiteral("\\x%1").arg(unsigned(unit) & 0xFF, 2, 16, QLatin1Char('0'));
        else if (character.category() == QChar::Mark_NonSpacing)
            shown += QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0'));
        else
            shown += character;
    }
    return (shown + QLatin1Char('"')).toStdString();
}

// Bytes of the system code page in a log.
inline std::string Shown(std::string_view bytes)
{
    return ShownText(SystemCodePage().Decode(bytes, LineBreaks::Keep));
}

// ---- input ----

// One thing the user does, given to each field in turn.
struct Step {
    enum class Kind { Key, Type, Click, DoubleClick, TripleClick, Drag, Wheel, Align };
    Kind kind = Kind::Key;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QPoint at;
    QPoint to;
    int wheelDelta = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

inline std::string PointText(QPoint point)
{
    return "(" + std::to_string(point.x()) + "," + std::to_string(point.y()) + ")";
}

// The step as the log shows it: "Shift+End", "type \"abc\"", "click (20,8)".
inline std::string Describe(const Step& step)
{
    const std::string shift = step.modifiers & Qt::ShiftModifier ? "Shift+" : "";
    switch (step.kind) {
    case Step::Kind::Key:
        return QKeySequence(QKeyCombination(step.modifiers, Qt::Key(step.key))).toString().toStdString();
    case Step::Kind::Type: return "type " + ShownText(View(step.text));
    case Step::Kind::Click: return shift + "click " + PointText(step.at);
    case Step::Kind::DoubleClick: return "double-click " + PointText(step.at);
    case Step::Kind::TripleClick: return "triple-click " + PointText(step.at);
    case Step::Kind::Drag: return "drag " + PointText(step.at) + " to " + PointText(step.to);
    case Step::Kind::Wheel: return "wheel " + std::to_string(step.wheelDelta) + " at " + PointText(step.at);
    case Step::Kind::Align:
        if (step.alignment & Qt::AlignRight)
            return "align right";
        return step.alignment & Qt::AlignHCenter ? "centre" : "align left";
    }
    return "?";
}

// Types `text` a character at a time, each as the key press of a keyboard
// that has that character on a key.
inline void TypeText(QWidget& field, const QString& text)
{
    for (int i = 0; i < text.size(); i += text.at(i).isHighSurrogate() ? 2 : 1) {
        const QString character = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
        const char32_t code = character.toUcs4().value(0);
        const int key = code < 0x10000 ? int(QChar::toUpper(code)) : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key(key), character, Qt::NoModifier);
    }
}

inline void DoubleClick(QWidget& viewport, QPoint at)
{
    QTest::mouseClick(&viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&viewport, Qt::LeftButton, {}, at);
}

// A drag that selects. It starts with a click, so the press never lands in
// selected text: dragging that would move it, in a drag loop of its own.
inline void DragSelect(QWidget& viewport, QPoint from, QPoint to)
{
    QTest::mouseClick(&viewport, Qt::LeftButton, {}, from);
    QTest::mousePress(&viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(&viewport, (from + to) / 2);
    QTest::mouseMove(&viewport, to);
    QTest::mouseRelease(&viewport, Qt::LeftButton, {}, to);
}

inline void Wheel(QWidget& viewport, QPoint at, int delta)
{
    QWheelEvent wheel(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&viewport, &wheel);
}

inline void Apply(const Step& step, QAbstractScrollArea& field)
{
    QWidget& viewport = *field.viewport();
    switch (step.kind) {
    case Step::Kind::Key:
        // QTest spells out only keys of ASCII characters; a Cyrillic letter
        // comes with its own text, as from a Russian layout.
        if (step.key >= 0x400 && step.key < 0x500)
            QTest::sendKeyEvent(QTest::Click, &field, Qt::Key(step.key), QChar(step.key).toLower(), step.modifiers);
        else
            QTest::keyClick(&field, Qt::Key(step.key), step.modifiers);
        break;
    case Step::Kind::Type: TypeText(field, step.text); break;
    case Step::Kind::Click: QTest::mouseClick(&viewport, Qt::LeftButton, step.modifiers, step.at); break;
    case Step::Kind::DoubleClick: DoubleClick(viewport, step.at); break;
    case Step::Kind::TripleClick:
        DoubleClick(viewport, step.at);
        QTest::mouseClick(&viewport, Qt::LeftButton, {}, step.at);
        break;
    case Step::Kind::Drag: DragSelect(viewport, step.at, step.to); break;
    case Step::Kind::Wheel: Wheel(viewport, step.at, step.wheelDelta); break;
    case Step::Kind::Align: break; // the side does it: MemoPair::Feed
    }
    QCoreApplication::processEvents();
}

inline Step KeyStep(int key, Qt::KeyboardModifiers modifiers = {})
{
    return {Step::Kind::Key, key, modifiers, {}, {}, {}, 0};
}

// Steps written as a chain: Steps().Key(Qt::Key_Right, {}, 3).Type(u"x").
class Steps {
public:
    Steps& Key(int key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            steps_.push_back(KeyStep(key, modifiers));
        return *this;
    }
    Steps& Type(const char16_t* text) { return Add({Step::Kind::Type, 0, {}, QString::fromUtf16(text), {}, {}, 0}); }
    Steps& Click(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        return Add({Step::Kind::Click, 0, modifiers, {}, at, {}, 0});
    }
    Steps& DoubleClick(QPoint at) { return Add({Step::Kind::DoubleClick, 0, {}, {}, at, {}, 0}); }
    Steps& TripleClick(QPoint at) { return Add({Step::Kind::TripleClick, 0, {}, {}, at, {}, 0}); }
    Steps& Drag(QPoint from, QPoint to) { return Add({Step::Kind::Drag, 0, {}, {}, from, to, 0}); }
    Steps& Wheel(int delta, QPoint at) { return Add({Step::Kind::Wheel, 0, {}, {}, at, {}, delta}); }
    Steps& Align(Qt::Alignment alignment) { return Add({Step::Kind::Align, 0, {}, {}, {}, {}, 0, alignment}); }
    Steps& Add(const Step& step)
    {
        steps_.push_back(step);
        return *this;
    }
    operator std::vector<Step>() const { return steps_; }

private:
    std::vector<Step> steps_;
};

// ---- the pair ----

// The stock field on the left, the field under test on the right, each
// 240 by 160 pixels in DejaVu Sans of 11 pixels, in one shown window.
class MemoPair {
public:
    static constexpr int Width = 240;
    static constexpr int Height = 160;

    template <class Subject>
    static std::unique_ptr<MemoPair> Make()
    {
        auto pair = std::unique_ptr<MemoPair>(new MemoPair);
        pair->stock_ = std::make_unique<StockSide>(&pair->window_);
        pair->subject_ = std::make_unique<Subject>(&pair->window_);
        pair->Place();
        return pair;
    }

    MemoSide& Stock() { return *stock_; }
    MemoSide& Subject() { return *subject_; }

    void Load(const std::string& bytes)
    {
        stock_->Load(bytes);
        subject_->Load(bytes);
        QCoreApplication::processEvents();
    }

    // Gives `step` to one field, with the keyboard focus, as the user would.
    static void Feed(MemoSide& side, const Step& step)
    {
        side.Widget().setFocus(Qt::OtherFocusReason);
        if (step.kind == Step::Kind::Align)
            side.Align(step.alignment);
        Apply(step, side.Widget());
    }

private:
    MemoPair() = default;

    void Place()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        int left = 0;
        for (MemoSide* side : {stock_.get(), subject_.get()}) {
            side->Widget().setFont(font);
            side->Widget().setGeometry(left, 0, Width, Height);
            left += Width + 10;
        }
        window_.resize(left, Height);
        window_.show();
        window_.activateWindow();
        if (!QTest::qWaitForWindowActive(&window_))
            ADD_FAILURE() << "the window with the two fields did not become active";
    }

    QWidget window_;
    std::unique_ptr<MemoSide> stock_;
    std::unique_ptr<MemoSide> subject_;
};
