// MemoView against the stock plain-text field it replaces: both get the same
// keys, clicks and wheel turns, and after every step their text, caret,
// anchor, top line and clipboard must be the same bytes. Named sequences
// cover each behaviour on small texts; random sequences from fixed seeds
// find the combinations nobody thought of. A failure prints the steps so
// far, both fields' state, and the shortest sequence found that still fails.

#include "support/memo_pair.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Subject = ViewSide;

std::string Bytes(std::u16string_view text)
{
    return SystemCodePage().Encode(text, LineBreaks::Keep);
}

// ---- where MemoView differs from the stock field on purpose ----

// The code page holds every character of `text`.
bool Holds(const QString& text)
{
    return SystemCodePage().Decode(Bytes(View(text)), LineBreaks::Keep) == View(text);
}

// Each difference, why it is there, and the input that makes the stock field
// do what MemoView does, so that everything after it still compares.
struct Deliberate {
    const char* difference;
    const char* reason;
    bool (*applies)(const Step&);
    void (*forStock)(Step&);
};

const Deliberate Differences[] = {
    {"Shift+Enter breaks the paragraph as Enter does",
     "the stock field put a line separator inside the paragraph, which the file saved as CR LF all the "
     "same; the text is kept as saved, with one kind of line break",
     [](const Step& step) {
         return step.kind == Step::Kind::Key && (step.key == Qt::Key_Return || step.key == Qt::Key_Enter) &&
                (step.modifiers & Qt::ShiftModifier);
     },
     [](Step& step) { step.modifiers &= ~Qt::ShiftModifier; }},
    {"a typed character the code page cannot hold becomes \"?\" at once",
     "the text is kept as code-page bytes; the stock field showed the character until the file was saved, "
     "and saved \"?\"",
     [](const Step& step) { return step.kind == Step::Kind::Type && !Holds(step.text); },
     [](Step& step) {
         const std::u16string held = SystemCodePage().Decode(Bytes(View(step.text)), LineBreaks::Keep);
         step.text = QString::fromStdU16String(held);
     }},
};

// A difference no input can even out, kept out of the sequences: a run of
// Deletes or Backspaces is one undo step here wherever its characters came
// from. The stock field splits such a run where the removed characters were
// not next to each other in its own storage (a typed "f" before a loaded "o"),
// which a user cannot see or predict. Runs over text of one origin group
// alike in both and are compared ("UndoRedoGroupsTyping").

Step ForStock(Step step)
{
    for (const Deliberate& difference : Differences) {
        if (difference.applies(step))
            difference.forStock(step);
    }
    return step;
}

// ---- running a sequence on a fresh pair ----

// Differences of scrolling that no input to the stock field can undo: the
// stock field lays its lines out at fractional heights, scrolls a paragraph
// taller than itself by pixels and pages by the heights of the paragraphs
// it has laid out so far; MemoView places visual lines at a fixed pitch and
// scrolls and pages by whole visual lines, so that it never lays out more
// than the screen. Where these apply, the comparison leaves out what they
// change and keeps the rest.

// Whether a paragraph of the stock field's text wraps, measured apart from
// the field so that measuring lays out nothing of its own.
bool HasWrappedParagraph(const QPlainTextEdit& stock)
{
    const qreal width = stock.viewport()->width() - 2 * stock.document()->documentMargin();
    for (QTextBlock block = stock.document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), stock.font());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
            line.setLineWidth(width);
        layout.endLayout();
        if (lines > 1)
            return true;
    }
    return false;
}

bool IsPageKey(const Step& step)
{
    return step.kind == Step::Kind::Key && (step.key == Qt::Key_PageUp || step.key == Qt::Key_PageDown);
}

// Page Up and Page Down over wrapped paragraphs: the caret may land a line
// apart and the view scroll a line further or less. Named sequences give
// the key to both fields and compare the text and the clipboard, and caret,
// anchor and top line once the stock field's caret is at the start or the
// end of the text (paging reaches both ends in both fields); until the two
// fields agree again the steps after it are compared so too. Random
// sequences give the key to neither field, so everything else in them still
// compares in full.
bool PagesOverWrappedText(const Step& step, const QPlainTextEdit& stock)
{
    return IsPageKey(step) && HasWrappedParagraph(stock);
}

// The top line inside a paragraph taller than the field: the stock field
// shows such a paragraph from a pixel offset inside it, MemoView from a
// whole visual line (Ctrl+End in it ends a line apart). The top line is not
// compared while the stock field's top line is in such a paragraph.
bool TopInsideATallParagraph(const QPlainTextEdit& stock)
{
    const QTextBlock top = stock.cursorForPosition(QPoint(0, 0)).block();
    return top.layout() != nullptr && top.layout()->boundingRect().height() > stock.viewport()->height();
}

const QPlainTextEdit& StockEdit(MemoPair& pair)
{
    return static_cast<const QPlainTextEdit&>(pair.Stock().Widget());
}

// What is compared after a step.
struct Compared {
    bool positions = true; // caret, anchor and top line
    bool top = true;
};

bool Agree(const MemoState& stock, const MemoState& subject, Compared compared)
{
    if (stock.text != subject.text || stock.clipboard != subject.clipboard)
        return false;
    const bool atAnEnd = stock.caret == 0 || stock.caret == stock.text.size();
    if (!compared.positions && !atAnEnd)
        return true;
    return stock.caret == subject.caret && stock.anchor == subject.anchor && (!compared.top || stock.top == subject.top);
}

struct Mismatch {
    std::size_t afterSteps = 0; // 0: right after loading the text
    MemoState stock;
    MemoState subject;
};

enum class Run { Named, Random };

std::optional<Mismatch> Replay(const std::string& bytes, const std::vector<Step>& steps, Run run)
{
    QGuiApplication::clipboard()->clear();
    const std::unique_ptr<MemoPair> pair = MemoPair::Make<Subject>();
    pair->Load(bytes);
    MemoState stock = StateOf(pair->Stock());
    MemoState subject = StateOf(pair->Subject());
    if (stock != subject)
        return Mismatch{0, stock, subject};
    bool apart = false; // a page key over wrapped text left the fields apart
    for (std::size_t done = 0; done < steps.size(); ++done) {
        const bool paging = PagesOverWrappedText(steps[done], StockEdit(*pair));
        if (paging && run == Run::Random)
            continue;
        // Each field gets the clipboard as it was before the step.
        const QString clipboard = QGuiApplication::clipboard()->text();
        MemoPair::Feed(pair->Stock(), ForStock(steps[done]));
        stock = StateOf(pair->Stock());
        if (stock.clipboard != clipboard)
            QGuiApplication::clipboard()->setText(clipboard);
        MemoPair::Feed(pair->Subject(), steps[done]);
        subject = StateOf(pair->Subject());
        const bool positions = !paging && !apart;
        const Compared compared{positions, positions && !TopInsideATallParagraph(StockEdit(*pair))};
        if (!Agree(stock, subject, compared))
            return Mismatch{done + 1, stock, subject};
        apart = !positions && stock != subject;
    }
    return std::nullopt;
}

// No press lands near the double click before it, where it would make a
// triple click or not by the time in between.
bool ClearOfDoubleClicks(const std::vector<Step>& steps)
{
    QPoint doubleClick(-100, -100);
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::Key || step.kind == Step::Kind::Type || step.kind == Step::Kind::Wheel)
            continue;
        if ((step.at - doubleClick).manhattanLength() < 20)
            return false;
        if (step.kind == Step::Kind::DoubleClick || step.kind == Step::Kind::TripleClick)
            doubleClick = step.at;
    }
    return true;
}

// The steps up to the mismatch with ever smaller slices left out while the
// fields still differ; `mismatch` becomes the shortest run's.
std::vector<Step> Shrink(const std::string& bytes, std::vector<Step> steps, Mismatch& mismatch, Run run)
{
    steps.resize(mismatch.afterSteps);
    int replaysLeft = 300;
    for (std::size_t slice = std::max<std::size_t>(steps.size() / 2, 1); replaysLeft > 0; slice /= 2) {
        for (std::size_t from = 0; from + slice <= steps.size() && replaysLeft-- > 0;) {
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + std::ptrdiff_t(from), shorter.begin() + std::ptrdiff_t(from + slice));
            const std::optional<Mismatch> found =
                ClearOfDoubleClicks(shorter) ? Replay(bytes, shorter, run) : std::nullopt;
            if (found) {
                shorter.resize(found->afterSteps);
                steps = shorter;
                mismatch = *found;
            } else {
                from += slice;
            }
        }
        if (slice == 1)
            break;
    }
    return steps;
}

// `offset` moved forward off any UTF-8 continuation byte, so that a slice of
// the text shows whole characters.
std::size_t CharacterEdge(const std::string& text, std::size_t offset)
{
    const bool utf8 = SystemCodePage().Name() == "UTF-8";
    while (utf8 && offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80)
        ++offset;
    return offset;
}

std::string Around(const MemoState& state)
{
    const std::size_t caret = std::min(state.caret, state.text.size());
    const std::size_t from = CharacterEdge(state.text, caret > 12 ? caret - 12 : 0);
    const std::size_t to = CharacterEdge(state.text, std::min(caret + 12, state.text.size()));
    return Shown(state.text.substr(from, caret - from)) + " | " + Shown(state.text.substr(caret, to - caret));
}

void ReportState(std::ostream& out, const char* name, const MemoState& state)
{
    out << "  " << name << ": text " << Shown(state.text) << " (" << state.text.size() << " bytes)\n"
        << "    caret " << state.caret << ", anchor " << state.anchor << ", top line at " << state.top
        << ", clipboard " << Shown(Bytes(View(state.clipboard))) << "\n"
        << "    around the caret: " << Around(state) << "\n";
}

// The step as the log shows it, with what the stock field was given instead
// where MemoView differs on purpose.
std::string StepLine(const Step& step)
{
    const std::string described = Describe(step);
    const std::string forStock = Describe(ForStock(step));
    return forStock == described ? described : described + "  (the stock field got " + forStock + ")";
}

std::string Report(const std::string& bytes, const std::vector<Step>& steps, const Mismatch& mismatch)
{
    std::ostringstream out;
    out << "code page " << SystemCodePage().Name() << ", text " << Shown(bytes) << "\n";
    if (mismatch.afterSteps == 0)
        out << "  the fields differ right after loading the text\n";
    for (std::size_t i = 0; i < mismatch.afterSteps; ++i)
        out << "  " << i + 1 << ". " << StepLine(steps[i]) << (i + 1 == mismatch.afterSteps ? "   <- differ" : "")
            << "\n";
    ReportState(out, "stock", mismatch.stock);
    ReportState(out, "view ", mismatch.subject);
    return out.str();
}

// Fails with the sequence as written and the shortest one found; false then.
bool ExpectSame(const std::string& bytes, const std::vector<Step>& steps, const std::string& title, Run run)
{
    std::optional<Mismatch> mismatch = Replay(bytes, steps, run);
    if (!mismatch)
        return true;
    const std::string asWritten = Report(bytes, steps, *mismatch);
    const std::vector<Step> shortest = Shrink(bytes, steps, *mismatch, run);
    ADD_FAILURE() << title << "\n" << asWritten << "shortest sequence that still differs:\n"
                  << Report(bytes, shortest, *mismatch);
    return false;
}

// ---- named sequences ----

// A point on visual line `line` (0 at the top of the field), `x` pixels in.
QPoint At(int line, int x)
{
    constexpr int top = 4;
    constexpr int pitch = 13;
    return {x, top + line * pitch + pitch / 2};
}

constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

const std::u16string Lines = u"one\r\ntwo\r\n\r\nthree";
const std::u16string Wrapped =
    u"The quick brown fox jumps over the lazy dog while the cat sleeps on a warm windowsill all day long\r\n"
    u"short\r\n"
    u"Another paragraph that is long enough to wrap onto a second visual line";
// A short line over a long one, for where Up and Down aim on aligned lines.
const std::u16string ShortOverLong = u"ab\r\ncentred line of text\r\nx";
const std::u16string LongWord = u"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789\r\nend";
const std::u16string Cyrillic = u"Съешь же ещё этих мягких французских булок, да выпей чаю\r\nвторая строка";
const std::u16string Words = u"Hello, world! Съешь-ка ещё... foo_bar 42  (x)\r\nnext line";
const std::u16string Tabs = u"a\tb\t\tc\r\n\tindented\ttext\r\n\t\t";
const std::u16string Emoji = u"x😀y😀😀z\r\n😀 end";
const std::u16string Combining = u"e\u0301te\u0301 cafe\u0301\r\nn\u0303o";
// Clusters of several code points: a ZWJ family, a skin tone, two marks on
// one letter, two flags.
const std::u16string Clusters = u"\U0001F468\u200D\U0001F469\u200D\U0001F467 x e\u0301\u0302 \U0001F44D\U0001F3FDy\r\n"
                                u"\U0001F1FA\U0001F1E6\U0001F1E9\U0001F1EA a\u0308\u0323 end";
// Bytes that UTF-8 cannot decode; in windows-1251 an unassigned byte, a
// no-break space and two letters.
const std::u16string Escaped = u"ok\xDCFF\xDC98 \xDCA0" u"x\xDCC3(\r\nend";

std::u16string ManyLines()
{
    std::u16string text;
    for (int i = 1; i <= 40; ++i) {
        text += u"line " + QString::number(i).toStdU16String();
        if (i % 5 == 0)
            text += u" with enough words in it to wrap past the right edge of the field";
        text += u"\r\n";
    }
    return text;
}

// Forty lines, none of them wrapped.
std::u16string ShortLines()
{
    std::u16string text;
    for (int i = 1; i <= 40; ++i)
        text += u"line " + QString::number(i).toStdU16String() + (i % 3 == 0 ? u" of three\r\n" : u"\r\n");
    return text;
}

// One paragraph of about twenty visual lines.
std::u16string TallParagraph()
{
    std::u16string text;
    for (int i = 0; i < 6; ++i)
        text += Wrapped.substr(0, 98) + u" ";
    return text + u"end";
}

struct NamedSequence {
    const char* name;
    std::u16string text;
    std::vector<Step> steps;
};

// The caret and the selection moved by keys.
std::vector<NamedSequence> MovingSequences()
{
    return {
        {"ArrowsOverLineBreaks", Lines,
         Steps().Key(Qt::Key_Right, {}, 5).Key(Qt::Key_Left, {}, 2).Key(Qt::Key_Down, {}, 2).Key(Qt::Key_Up)
             .Key(Qt::Key_End).Key(Qt::Key_Right).Key(Qt::Key_Left).Key(Qt::Key_Down, {}, 3).Key(Qt::Key_Up, {}, 5)
             .Key(Qt::Key_Down, Shift, 2).Key(Qt::Key_Left, Shift).Key(Qt::Key_Left).Key(Qt::Key_Right, Shift, 3)
             .Key(Qt::Key_Right)},
        {"HomeEndOnWrappedLines", Wrapped,
         Steps().Key(Qt::Key_End).Key(Qt::Key_Home).Key(Qt::Key_Down).Key(Qt::Key_End).Key(Qt::Key_Right)
             .Key(Qt::Key_Home).Key(Qt::Key_End, Shift).Key(Qt::Key_End).Key(Qt::Key_Down, {}, 2).Key(Qt::Key_Home)
             .Key(Qt::Key_Home, Shift).Key(Qt::Key_End, Ctrl).Key(Qt::Key_Home).Key(Qt::Key_End)
             .Key(Qt::Key_Home, Shift)},
        {"UpDownKeepTheColumn", Wrapped,
         Steps().Key(Qt::Key_End).Key(Qt::Key_Down, {}, 5).Key(Qt::Key_Up, {}, 5).Key(Qt::Key_Right, {}, 10)
             .Key(Qt::Key_Down, {}, 4).Key(Qt::Key_Up, Shift, 2).Key(Qt::Key_Down, Shift, 3).Key(Qt::Key_Up)},
        {"UpDownOverAWordWiderThanTheField", LongWord,
         Steps().Key(Qt::Key_Right, {}, 3).Key(Qt::Key_Down, {}, 2).Key(Qt::Key_Up).Key(Qt::Key_End)
             .Key(Qt::Key_Up).Key(Qt::Key_End, Ctrl).Key(Qt::Key_Up, {}, 2).Key(Qt::Key_Home).Key(Qt::Key_End)},
        {"PageUpPageDown", ManyLines(),
         Steps().Key(Qt::Key_PageDown, {}, 3).Key(Qt::Key_PageUp).Key(Qt::Key_PageDown, Shift)
             .Key(Qt::Key_PageDown, {}, 8).Key(Qt::Key_PageUp, {}, 2).Key(Qt::Key_PageUp, Shift)
             .Key(Qt::Key_PageUp, {}, 8)},
        {"PageUpPageDownOverShortLines", ShortLines(),
         Steps().Key(Qt::Key_PageDown, {}, 2).Key(Qt::Key_Right, {}, 3).Key(Qt::Key_PageUp)
             .Key(Qt::Key_PageDown, Shift, 2).Key(Qt::Key_PageDown, {}, 3).Key(Qt::Key_PageUp, Shift)
             .Key(Qt::Key_PageUp, {}, 4)},
        {"CtrlHomeEnd", ManyLines(),
         Steps().Key(Qt::Key_End, Ctrl).Key(Qt::Key_Home, Ctrl).Key(Qt::Key_End, CtrlShift).Key(Qt::Key_Up)
             .Key(Qt::Key_Home, CtrlShift).Key(Qt::Key_Down, {}, 3).Key(Qt::Key_End, CtrlShift)
             .Key(Qt::Key_Home, Ctrl)},
        {"WordsLatinAndCyrillic", Words,
         Steps().Key(Qt::Key_Right, Ctrl, 9).Key(Qt::Key_Left, Ctrl, 3).Key(Qt::Key_Right, CtrlShift, 2)
             .Key(Qt::Key_Left, CtrlShift).Key(Qt::Key_End, Ctrl).Key(Qt::Key_Left, Ctrl, 4)},
        {"PageKeysOnTheFirstAndLastLine", Lines,
         Steps().Key(Qt::Key_Right, Shift, 2).Key(Qt::Key_PageUp).Key(Qt::Key_PageUp, Shift).Key(Qt::Key_End, Ctrl)
             .Key(Qt::Key_Left, Shift).Key(Qt::Key_PageDown).Key(Qt::Key_PageDown, Shift)},
        {"ShiftUpDownOnTheFirstAndLastLine", Lines,
         Steps().Key(Qt::Key_Right, {}, 2).Key(Qt::Key_Up, Shift).Key(Qt::Key_Up).Key(Qt::Key_End, Ctrl)
             .Key(Qt::Key_Left, {}, 2).Key(Qt::Key_Down, Shift).Key(Qt::Key_Down).Key(Qt::Key_Up, Shift, 5)},
        // The stock field's new cursor aims Up and Down at x = 0 until it
        // first moves; on centred lines that is not under the caret.
        {"UpAndDownRightAfterLoading", ShortOverLong,
         Steps().Align(Qt::AlignHCenter).Key(Qt::Key_Down, {}, 2).Key(Qt::Key_Up, {}, 2)},
        // Backspace takes the caret's x afresh even where it takes nothing.
        {"BackspaceAtTheStartTakesTheCaretsX", ShortOverLong,
         Steps().Align(Qt::AlignRight).Key(Qt::Key_Down).Key(Qt::Key_Up).Key(Qt::Key_Backspace).Key(Qt::Key_Down)},
        {"CtrlEndInAParagraphTallerThanTheField", TallParagraph(),
         Steps().Key(Qt::Key_End, Ctrl).Key(Qt::Key_Home, Ctrl).Key(Qt::Key_PageDown).Key(Qt::Key_Down, {}, 12)
             .Key(Qt::Key_Up, {}, 14)},
    };
}

// Keys that change the text.
std::vector<NamedSequence> EditingSequences()
{
    return {
        {"SelectionReplacedByTyping", Cyrillic,
         Steps().Key(Qt::Key_Right, Shift, 3).Type(u"Z").Key(Qt::Key_Right, CtrlShift).Type(u"ы")
             .Key(Qt::Key_End, Shift).Key(Qt::Key_Down, Shift).Key(Qt::Key_Delete).Key(Qt::Key_Left, Shift)
             .Key(Qt::Key_Backspace)},
        {"BackspaceAndDeleteJoinLines", Lines,
         Steps().Key(Qt::Key_Down).Key(Qt::Key_Backspace).Key(Qt::Key_Delete).Key(Qt::Key_End)
             .Key(Qt::Key_Delete, {}, 2).Key(Qt::Key_Backspace, {}, 3).Key(Qt::Key_End, Ctrl)
             .Key(Qt::Key_Backspace).Key(Qt::Key_Home, Ctrl).Key(Qt::Key_Backspace)},
        {"WordDeletion", Words,
         Steps().Key(Qt::Key_Delete, Ctrl, 2).Key(Qt::Key_End).Key(Qt::Key_Backspace, Ctrl, 2).Key(Qt::Key_Home)
             .Key(Qt::Key_Right, Ctrl).Key(Qt::Key_Backspace, Ctrl).Key(Qt::Key_Down).Key(Qt::Key_Delete, Ctrl)
             .Key(Qt::Key_Right, Shift, 2).Key(Qt::Key_Delete, Ctrl).Key(Qt::Key_Z, Ctrl, 3)},
        {"TabsTyped", Tabs,
         Steps().Key(Qt::Key_Tab).Key(Qt::Key_Down).Key(Qt::Key_End).Key(Qt::Key_Tab).Key(Qt::Key_Tab, Shift)
             .Key(Qt::Key_Right, {}, 2).Key(Qt::Key_Up).Key(Qt::Key_Down, {}, 2).Click(At(0, 30))
             .Click(At(1, 20)).Key(Qt::Key_Right, Shift).Key(Qt::Key_Tab)},
        {"EnterAndShiftEnter", Lines,
         Steps().Key(Qt::Key_End).Key(Qt::Key_Return).Type(u"new").Key(Qt::Key_Return, Shift).Type(u"more")
             .Key(Qt::Key_Up).Key(Qt::Key_Down).Key(Qt::Key_Backspace, {}, 5).Key(Qt::Key_Enter)
             .Key(Qt::Key_Z, Ctrl, 2)},
        {"TypingLatinAndCyrillic", u"",
         Steps().Type(u"Hello ").Type(u"привет").Key(Qt::Key_Left, {}, 3).Type(u"ё").Key(Qt::Key_End)
             .Key(Qt::Key_Return).Type(u"Ёлка").Key(Qt::Key_Home).Key(Qt::Key_End, Shift).Type(u"x")},
        {"CtrlKeysInARussianLayout", Lines,
         Steps().Type(u"abc").Key(0x0424 /* Ф */, Ctrl).Type(u"x").Key(0x042F /* Я */, Ctrl)
             .Key(0x041D /* Н */, Ctrl).Key(0x0424, Ctrl).Key(0x0427 /* Ч */, Ctrl).Key(0x041C /* М */, Ctrl)
             .Key(0x042F, Ctrl)},
        {"CutAndPaste", Lines,
         Steps().Key(Qt::Key_End, Shift).Key(Qt::Key_X, Ctrl).Key(Qt::Key_Down).Key(Qt::Key_V, Ctrl)
             .Key(Qt::Key_Down, Shift, 2).Key(Qt::Key_Insert, Ctrl).Key(Qt::Key_End, Ctrl)
             .Key(Qt::Key_Insert, Shift).Key(Qt::Key_A, Ctrl).Key(Qt::Key_Delete, Shift).Key(Qt::Key_V, Ctrl)
             .Key(Qt::Key_Z, Ctrl, 2)},
        {"EmptyText", u"",
         Steps().Key(Qt::Key_Backspace).Key(Qt::Key_Delete).Key(Qt::Key_Left).Key(Qt::Key_Down)
             .Key(Qt::Key_PageDown).Key(Qt::Key_Z, Ctrl).Key(Qt::Key_V, Ctrl).Key(Qt::Key_Return)
             .Key(Qt::Key_Backspace).Key(Qt::Key_Z, Ctrl).Click(At(2, 50)).DoubleClick(At(0, 10))},
    };
}

// Undo and redo; characters of more than one unit or byte.
std::vector<NamedSequence> UndoAndCharacterSequences()
{
    return {
        {"UndoRedoGroupsTyping", Lines,
         Steps().Type(u"abc def").Key(Qt::Key_Backspace, {}, 2).Key(Qt::Key_Left).Type(u"x")
             .Key(Qt::Key_Z, Ctrl, 2).Key(Qt::Key_Z, CtrlShift).Key(Qt::Key_Y, Ctrl).Key(Qt::Key_Z, Ctrl, 4)
             .Key(Qt::Key_Y, Ctrl, 4).Key(Qt::Key_Down).Key(Qt::Key_Home).Key(Qt::Key_Delete, {}, 2)
             .Key(Qt::Key_Right).Key(Qt::Key_Delete).Key(Qt::Key_Z, Ctrl, 2).Key(Qt::Key_Y, Ctrl)},
        {"UndoAfterCaretMoves", Lines,
         Steps().Type(u"ab").Key(Qt::Key_Left).Type(u"c").Key(Qt::Key_Right).Type(u"d").Click(At(2, 10))
             .Type(u"e").Key(Qt::Key_Z, Ctrl, 4).Key(Qt::Key_Z, CtrlShift, 4)},
        {"UndoSelectAllAndDelete", Cyrillic,
         Steps().Key(Qt::Key_A, Ctrl).Key(Qt::Key_Delete).Key(Qt::Key_Z, Ctrl).Key(Qt::Key_Y, Ctrl)
             .Key(Qt::Key_Z, Ctrl).Type(u"x").Key(Qt::Key_Y, Ctrl).Key(Qt::Key_Z, Ctrl, 2)},
        {"Emoji", Emoji,
         Steps().Key(Qt::Key_Right, {}, 3).Key(Qt::Key_Right, Shift).Key(Qt::Key_Backspace).Key(Qt::Key_Delete)
             .Key(Qt::Key_Right, Ctrl).Key(Qt::Key_Down).Key(Qt::Key_End).Key(Qt::Key_Up).Key(Qt::Key_Backspace)
             .Type(u"😀").Key(Qt::Key_Left).Key(Qt::Key_End, Shift).Key(Qt::Key_Z, Ctrl)},
        {"CombiningMarks", Combining,
         Steps().Key(Qt::Key_Right, {}, 3).Key(Qt::Key_Backspace).Key(Qt::Key_Delete).Key(Qt::Key_Right, Shift)
             .Key(Qt::Key_Right, Ctrl).Key(Qt::Key_Down).Key(Qt::Key_Right).Key(Qt::Key_Backspace)
             .Type(u"e\u0301").Key(Qt::Key_Left).Key(Qt::Key_Z, Ctrl)},
        {"ZwjEmojiAndMarks", Clusters,
         Steps().Key(Qt::Key_Right, {}, 8).Key(Qt::Key_Left, {}, 3).Key(Qt::Key_Right, Shift, 2).Key(Qt::Key_Delete)
             .Key(Qt::Key_Backspace, {}, 2).Key(Qt::Key_Right, Ctrl, 3).Key(Qt::Key_Left, Ctrl, 2).Key(Qt::Key_Down)
             .Key(Qt::Key_Delete).Key(Qt::Key_End).Key(Qt::Key_Backspace).Type(u"\U0001F469\u200D\U0001F467")
             .Key(Qt::Key_Left).Key(Qt::Key_Delete).Key(Qt::Key_Home, Ctrl).Key(Qt::Key_Delete).Key(Qt::Key_Z, Ctrl, 3)
             .DoubleClick(At(0, 10)).DoubleClick(At(1, 60))},
        {"EscapedBytes", Escaped,
         Steps().Key(Qt::Key_Right, {}, 4).Key(Qt::Key_Right, Shift, 2).Key(Qt::Key_Delete).Key(Qt::Key_Backspace)
             .Key(Qt::Key_Right, Ctrl).Key(Qt::Key_Left, Ctrl).Key(Qt::Key_End).Type(u"ж").Key(Qt::Key_Down)
             .Key(Qt::Key_Backspace, Ctrl).Key(Qt::Key_Z, Ctrl, 3)},
        {"UndoRunsOverLineBreaks", Lines,
         Steps().Key(Qt::Key_Down).Key(Qt::Key_Backspace, {}, 3).Key(Qt::Key_Z, Ctrl).Key(Qt::Key_Z, Ctrl)
             .Key(Qt::Key_Y, Ctrl).Key(Qt::Key_End).Key(Qt::Key_Delete, {}, 3).Key(Qt::Key_Z, Ctrl, 2)},
    };
}

// Clicks, double and triple clicks, drags and the wheel.
std::vector<NamedSequence> MouseSequences()
{
    return {
        {"MouseClicksAndSelection", Wrapped,
         Steps().Click(At(1, 40)).Click(At(0, 100), Shift).Click(At(3, 230)).Click(At(10, 20))
             .DoubleClick(At(0, 30)).Click(At(3, 60), Shift).Drag(At(0, 10), At(2, 80)).Drag(At(4, 50), At(1, 5))
             .TripleClick(At(1, 40)).Type(u"z")},
        {"ClicksOutsideTheText", Lines,
         Steps().Click(At(1, 200)).Click(At(8, 30)).Click(At(0, 1), Shift).Click(QPoint(30, 1))
             .Click(At(9, 60), Shift).DoubleClick(At(9, 30)).Drag(At(6, 10), At(1, 20)).Drag(At(1, 200), At(7, 5))},
        {"DoubleClickWords", Words,
         Steps().DoubleClick(At(0, 5)).DoubleClick(At(0, 33)).DoubleClick(At(0, 90)).DoubleClick(At(0, 150))
             .DoubleClick(At(1, 200)).Click(At(0, 120), Shift).DoubleClick(At(5, 50))},
        {"WheelThenClick", ManyLines(),
         Steps().Wheel(-120, At(3, 50)).Click(At(2, 30)).Wheel(-240, At(3, 50)).Click(At(5, 60), Shift)
             .Wheel(120, At(3, 50)).Key(Qt::Key_Down).Key(Qt::Key_PageDown).Wheel(-1200, At(3, 50))
             .Click(At(4, 10)).Wheel(2400, At(3, 50)).Click(At(0, 10), Shift)},
        {"ShiftClickAfterADoubleClick", Words,
         Steps().DoubleClick(At(0, 33)).Click(At(0, 150), Shift).Click(At(1, 20), Shift).DoubleClick(At(1, 60))
             .Click(At(0, 90), Shift)},
        {"AClickOnTheSelectionKeepsTheDoubleClickedUnit", Words,
         Steps().DoubleClick(At(0, 5)).Click(At(0, 28)).Click(At(0, 150), Shift).TripleClick(At(1, 20))
             .Click(At(1, 45)).Click(At(0, 90), Shift)},
    };
}

// One paragraph of more than UnitLimit bytes in either code page, laid out in
// pieces: words of 700 decomposed letters e, 2 KiB each in UTF-8, so that
// the store's chunk edges (which look back only 1 KiB for a space) fall
// inside words, between letters and their accents. Visual lines near a
// piece's end may differ from the stock field's, so only keys that do not
// go by visual lines are given.
std::u16string LongParagraphOfClusters()
{
    std::u16string word;
    for (int i = 0; i < 700; ++i)
        word += u"e\u0301";
    std::u16string text = u"start ";
    for (int i = 0; i < 60; ++i)
        text += word + (i % 5 == 4 ? u",  " : u" ");
    return text + u"end\r\nnext";
}

// Word keys over the pieces of a long paragraph, and characters at its end.
std::vector<NamedSequence> LongParagraphSequences()
{
    return {
        {"WordKeysOverPiecesOfALongParagraph", LongParagraphOfClusters(),
         Steps().Key(Qt::Key_Right, Ctrl, 75).Key(Qt::Key_Left, Ctrl, 75).Key(Qt::Key_Right, Ctrl, 9)
             .Key(Qt::Key_Right, CtrlShift, 3).Key(Qt::Key_Left, CtrlShift, 5).Key(Qt::Key_Delete, Ctrl)
             .Key(Qt::Key_Right, Ctrl, 14).Key(Qt::Key_Backspace, Ctrl, 2).Key(Qt::Key_Delete, Ctrl, 2)
             .Key(Qt::Key_Z, Ctrl, 2).Key(Qt::Key_End, Ctrl)
             .Key(Qt::Key_Left, {}, 8).Key(Qt::Key_Backspace, {}, 2).Key(Qt::Key_Delete, {}, 2)
             .Key(Qt::Key_Left, Ctrl, 3).Key(Qt::Key_Z, Ctrl, 3)},
    };
}

std::vector<NamedSequence> NamedSequences()
{
    std::vector<NamedSequence> all;
    for (auto group :
         {MovingSequences, EditingSequences, UndoAndCharacterSequences, MouseSequences, LongParagraphSequences}) {
        std::vector<NamedSequence> sequences = group();
        all.insert(all.end(), sequences.begin(), sequences.end());
    }
    return all;
}

void PrintTo(const NamedSequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

class NamedSequenceTest : public ::testing::TestWithParam<NamedSequence> {};

TEST_P(NamedSequenceTest, MatchesTheStockField)
{
    ExpectSame(Bytes(GetParam().text), GetParam().steps, GetParam().name, Run::Named);
}

INSTANTIATE_TEST_SUITE_P(MemoDifferential, NamedSequenceTest, ::testing::ValuesIn(NamedSequences()),
                         [](const ::testing::TestParamInfo<NamedSequence>& info) { return info.param.name; });

// ---- right-to-left and mixed text ----

// Paragraphs that run right to left (their first strong letter is Hebrew
// or Arabic; digits are not strong) with Latin words and digits inside, and
// one that runs left to right ending in a right-to-left run.
const std::u16string Mixed = u"שלום עולם and العربية mixed\r\n"
                             u"Price 120 שקלים, or 45 دينار today\r\n"
                             u"العدد 2024 كبير جدا 3.14!\r\n"
                             u"123 שלום";
// A right-to-left paragraph and a left-to-right one with right-to-left runs,
// each wrapped over several lines.
const std::u16string MixedWrapped =
    u"זהו משפט ארוך בעברית שנכתב כדי לבדוק איך השדה עוטף שורות כאשר הטקסט נקרא מימין לשמאל, "
    u"עם מספרים כמו 42 ו-1999 ומילים באנגלית like this באמצע.\r\n"
    u"An English paragraph that holds a Hebrew run שלום עולם מה שלומך היום and an Arabic one "
    u"مرحبا بالعالم before it wraps.";

// A paragraph whose first strong letter is Hebrew inside an isolate: it is
// laid out left to right, yet the keys take it as right to left.
const std::u16string Isolated = u"\u2067שלום\u2069 abc def\r\nabc \u2067שלום\u2069";

struct BidiSequence {
    const char* name;
    const std::u16string* text;
    std::vector<Step> steps;
};

std::vector<BidiSequence> BidiSequences()
{
    return {
        // Right inside the Arabic word of a Hebrew paragraph goes back, so
        // the caret moves right on screen; a selection collapses to the end
        // the arrow points to.
        {"ArrowsInARightToLeftParagraph", &Mixed,
         Steps().Key(Qt::Key_Left, {}, 15).Key(Qt::Key_Right, {}, 2).Key(Qt::Key_Right, Shift, 3).Key(Qt::Key_Left)
             .Key(Qt::Key_Left, Shift, 4).Key(Qt::Key_Right).Key(Qt::Key_Home).Key(Qt::Key_Right)
             .Key(Qt::Key_End).Key(Qt::Key_Left, {}, 2).Key(Qt::Key_Right, Shift, 3).Key(Qt::Key_Home, Shift)},
        {"ArrowsOverParagraphsOfBothDirections", &Mixed,
         Steps().Key(Qt::Key_End).Key(Qt::Key_Left).Key(Qt::Key_Right, {}, 2).Key(Qt::Key_Left, {}, 3)
             .Key(Qt::Key_End).Key(Qt::Key_Right).Key(Qt::Key_Left, Shift, 2).Key(Qt::Key_Down, {}, 2)
             .Key(Qt::Key_Home).Key(Qt::Key_Right, Shift, 2).Key(Qt::Key_Left).Key(Qt::Key_Down)
             .Key(Qt::Key_End, Shift).Key(Qt::Key_Right).Key(Qt::Key_Up, {}, 3).Key(Qt::Key_Left, {}, 4)},
        // Ctrl+Left goes to the next word in a right-to-left paragraph.
        {"WordsInMixedText", &Mixed,
         Steps().Key(Qt::Key_Left, Ctrl, 6).Key(Qt::Key_Right, Ctrl, 3).Key(Qt::Key_Left, CtrlShift, 3)
             .Key(Qt::Key_Right, CtrlShift).Key(Qt::Key_Right).Key(Qt::Key_Right, Ctrl, 4).Key(Qt::Key_Down)
             .Key(Qt::Key_Left, Ctrl, 5).Key(Qt::Key_Right, Ctrl, 2).Key(Qt::Key_End, Ctrl)
             .Key(Qt::Key_Right, Ctrl, 3).Key(Qt::Key_Left, CtrlShift, 2)},
        // Right at the end of a wrapped right-to-left line stays on it.
        {"EndsOfWrappedLines", &MixedWrapped,
         Steps().Key(Qt::Key_End).Key(Qt::Key_Right).Key(Qt::Key_End).Key(Qt::Key_Left, {}, 2).Key(Qt::Key_Down)
             .Key(Qt::Key_End).Key(Qt::Key_Right).Key(Qt::Key_Home).Key(Qt::Key_Left).Key(Qt::Key_End, Shift)
             .Key(Qt::Key_Right, Shift).Key(Qt::Key_Right).Key(Qt::Key_Down, {}, 2).Key(Qt::Key_End)
             .Key(Qt::Key_Right).Key(Qt::Key_Left).Key(Qt::Key_Home, Shift).Key(Qt::Key_Left, Ctrl, 2)},
        // In a left-to-right paragraph a right-to-left run is gone through
        // in the order of the text too, not by the screen.
        {"RightToLeftRunsInALeftToRightParagraph", &MixedWrapped,
         Steps().Key(Qt::Key_End).Key(Qt::Key_Down, {}, 5).Key(Qt::Key_Home).Key(Qt::Key_Right, Ctrl, 4)
             .Key(Qt::Key_Right, {}, 3).Key(Qt::Key_Left, Shift, 5).Key(Qt::Key_Right).Key(Qt::Key_Right, CtrlShift, 3)
             .Key(Qt::Key_Left).Key(Qt::Key_End).Key(Qt::Key_Left, Ctrl, 3).Key(Qt::Key_Up).Key(Qt::Key_End)
             .Key(Qt::Key_Right).Key(Qt::Key_End, Ctrl).Key(Qt::Key_Home).Key(Qt::Key_Left).Key(Qt::Key_Left, Ctrl, 2)},
        {"AParagraphStartingWithAnIsolate", &Isolated,
         Steps().Key(Qt::Key_End).Key(Qt::Key_Right, {}, 3).Key(Qt::Key_Left, {}, 2).Key(Qt::Key_Left, Ctrl)
             .Key(Qt::Key_Right, Ctrl).Key(Qt::Key_Down).Key(Qt::Key_Right, {}, 2).Key(Qt::Key_Left, Shift, 3)
             .Key(Qt::Key_Left)},
        // After a double click Shift+click extends by words, but never into
        // a word that runs right to left.
        {"ShiftClicksAfterADoubleClick", &Mixed,
         Steps().DoubleClick(At(0, 150)).Click(At(0, 100), Shift).Click(At(0, 200), Shift).Click(At(0, 30), Shift)
             .Click(At(2, 60), Shift).Click(At(1, 120), Shift)},
    };
}

void PrintTo(const BidiSequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

// Each sequence under each alignment, the alignment set before the first key.
class BidiSequenceTest : public ::testing::TestWithParam<std::tuple<BidiSequence, Qt::Alignment>> {};

TEST_P(BidiSequenceTest, MatchesTheStockField)
{
    const auto& [sequence, alignment] = GetParam();
    if (!Holds(QString::fromStdU16String(*sequence.text)))
        GTEST_SKIP() << "the code page holds no Hebrew or Arabic";
    std::vector<Step> steps = Steps().Align(alignment);
    steps.insert(steps.end(), sequence.steps.begin(), sequence.steps.end());
    ExpectSame(Bytes(*sequence.text), steps, sequence.name, Run::Named);
}

std::string BidiTestName(const ::testing::TestParamInfo<std::tuple<BidiSequence, Qt::Alignment>>& info)
{
    const Qt::Alignment alignment = std::get<1>(info.param);
    const char* side = alignment & Qt::AlignRight ? "Right" : alignment & Qt::AlignHCenter ? "Centre" : "Left";
    return std::string(std::get<0>(info.param).name) + "_" + side;
}

INSTANTIATE_TEST_SUITE_P(MemoDifferential, BidiSequenceTest,
                         ::testing::Combine(::testing::ValuesIn(BidiSequences()),
                                            ::testing::Values(Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight)),
                         BidiTestName);

// ---- random sequences ----

const char16_t* const TextPieces[] = {
    u"alpha", u"beta ", u"гамма", u" ", u"  ", u"\t", u"\r\n", u"\r\n", u"😀", u"e\u0301", u"-", u"...",
    u"The quick brown fox jumps over the lazy dog", u"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijkl",
    u"\xDCFF", u"\xDC98", u"\xDCA0", u"\xDCC3", u"Ёж",
};

const char16_t* const TypedTexts[] = {
    u"a", u"Hello", u" ", u"мир", u"ёЁ", u"😀", u"e\u0301", u"x y", u"Word,", u".",
};

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    std::size_t Below(std::size_t bound) { return engine_() % bound; }
    template <class T, std::size_t N>
    const T& Pick(const T (&choices)[N]) { return choices[Below(N)]; }

private:
    std::mt19937 engine_;
};

std::u16string RandomText(Random& random)
{
    std::u16string text;
    for (std::size_t pieces = random.Below(22); pieces > 0; --pieces)
        text += random.Pick(TextPieces);
    return text;
}

// A point in the field, kept clear of the last double click so that no
// click becomes a triple click by chance.
QPoint RandomPoint(Random& random, const QPoint& lastDoubleClick)
{
    QPoint point(int(random.Below(220)), int(random.Below(150)));
    if ((point - lastDoubleClick).manhattanLength() < 20)
        point.rx() = (point.x() + 40) % 220;
    return point;
}

Step RandomKey(Random& random)
{
    static const int moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
    static const Qt::KeyboardModifiers held[] = {{}, Shift, Ctrl, CtrlShift};
    static const std::pair<int, Qt::KeyboardModifiers> others[] = {
        {Qt::Key_Backspace, {}}, {Qt::Key_Delete, {}},    {Qt::Key_Backspace, Ctrl}, {Qt::Key_Delete, Ctrl},
        {Qt::Key_Tab, {}},       {Qt::Key_Return, {}},    {Qt::Key_Return, Shift},   {Qt::Key_A, Ctrl},
        {Qt::Key_Z, Ctrl},       {Qt::Key_Z, CtrlShift},  {Qt::Key_Y, Ctrl},         {Qt::Key_X, Ctrl},
        {Qt::Key_V, Ctrl},       {Qt::Key_Insert, Shift}, {Qt::Key_Insert, Ctrl},    {Qt::Key_Delete, Shift},
        {0x042F /* Я */, Ctrl},  {0x0424 /* Ф */, Ctrl},
    };
    if (random.Below(3) != 0)
        return KeyStep(random.Pick(moves), random.Pick(held));
    const auto& [key, modifiers] = random.Pick(others);
    return KeyStep(key, modifiers);
}

std::vector<Step> RandomSteps(Random& random, int count)
{
    Steps steps;
    QPoint lastDoubleClick(-100, -100);
    for (int i = 0; i < count; ++i) {
        const std::size_t roll = random.Below(100);
        if (roll < 70) {
            steps.Add(RandomKey(random));
        } else if (roll < 80) {
            steps.Type(random.Pick(TypedTexts));
        } else if (roll < 86) {
            steps.Click(RandomPoint(random, lastDoubleClick), random.Below(3) == 0 ? Shift : Qt::KeyboardModifiers());
        } else if (roll < 90) {
            lastDoubleClick = RandomPoint(random, lastDoubleClick);
            steps.DoubleClick(lastDoubleClick);
        } else if (roll < 95) {
            const QPoint from = RandomPoint(random, lastDoubleClick);
            steps.Drag(from, RandomPoint(random, lastDoubleClick));
        } else {
            steps.Wheel(random.Below(2) == 0 ? -120 : 120, RandomPoint(random, lastDoubleClick));
        }
    }
    return steps;
}

// 200 sequences of 40 steps in four parts; a part stops after a few
// failures, each reported with its shortest failing sequence.
class RandomSequenceTest : public ::testing::TestWithParam<int> {};

TEST_P(RandomSequenceTest, MatchesTheStockField)
{
    constexpr int sequencesPerPart = 50;
    constexpr int stepsPerSequence = 40;
    constexpr int reportAtMost = 5;
    int failures = 0;
    for (int i = 0; i < sequencesPerPart && failures < reportAtMost; ++i) {
        const unsigned seed = unsigned(GetParam() * sequencesPerPart + i + 1);
        Random random(seed);
        const std::string bytes = Bytes(RandomText(random));
        const std::vector<Step> steps = RandomSteps(random, stepsPerSequence);
        if (!ExpectSame(bytes, steps, "seed " + std::to_string(seed), Run::Random))
            ++failures;
    }
}

INSTANTIATE_TEST_SUITE_P(MemoDifferential, RandomSequenceTest, ::testing::Range(0, 4));

// Right-to-left and mixed text: Hebrew and Arabic words among Latin ones,
// digits and punctuation, under a random alignment; 200 sequences more.
const char16_t* const MixedPieces[] = {
    u"שלום", u"עולם ", u"العربية", u" مرحبا", u" ", u"  ", u"\r\n", u"\r\n", u"alpha", u"beta ", u"120",
    u" 3.14", u", ", u"!", u"(x)", u"-", u"זהו משפט ארוך בעברית שנכתב כדי לבדוק", u"العدد كبير جدا في هذه الجملة",
    u"The quick brown fox jumps over the lazy dog",
};

class RandomMixedSequenceTest : public ::testing::TestWithParam<int> {};

TEST_P(RandomMixedSequenceTest, MatchesTheStockField)
{
    if (!Holds(QString::fromStdU16String(Mixed)))
        GTEST_SKIP() << "the code page holds no Hebrew or Arabic";
    constexpr int sequencesPerPart = 50;
    constexpr int stepsPerSequence = 40;
    constexpr int reportAtMost = 5;
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    int failures = 0;
    for (int i = 0; i < sequencesPerPart && failures < reportAtMost; ++i) {
        const unsigned seed = unsigned(GetParam() * sequencesPerPart + i + 1);
        Random random(seed);
        std::u16string text;
        for (std::size_t pieces = random.Below(22); pieces > 0; --pieces)
            text += random.Pick(MixedPieces);
        std::vector<Step> steps = Steps().Align(random.Pick(alignments));
        const std::vector<Step> more = RandomSteps(random, stepsPerSequence);
        steps.insert(steps.end(), more.begin(), more.end());
        if (!ExpectSame(Bytes(text), steps, "seed " + std::to_string(seed), Run::Random))
            ++failures;
    }
}

INSTANTIATE_TEST_SUITE_P(MemoDifferential, RandomMixedSequenceTest, ::testing::Range(0, 4));

} // namespace
