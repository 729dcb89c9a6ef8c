// MemoView's clipboard and context menu: every byte value through copy and
// paste in each kind of code page, a copy that keeps the text as it was
// when copied, pasting only text that is there, and the context menu item
// for item against the stock field's.

#include "ui/qt/memo/view.h"
#include "vcl/code_page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTranslator>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Text(const MemoView& view)
{
    return view.Store().Snapshot().ToString();
}

QClipboard& Clipboard()
{
    return *QApplication::clipboard();
}

// Every byte value but NUL, CR and LF, then a CR LF, `repeats` times. (The
// text never holds a NUL: pasted text ends at its first one.)
std::string AllBytes(int repeats)
{
    std::string block;
    for (int value = 1; value < 256; ++value) {
        if (value != '\r' && value != '\n')
            block += static_cast<char>(value);
    }
    block += "\r\n";
    std::string text;
    for (int i = 0; i < repeats; ++i)
        text += block;
    return text;
}

// ---- copy and paste ----

struct RoundTrip {
    const char* codePage;
    // Large copies keep a snapshot of the text rather than their own bytes.
    int repeats;
};

class MemoClipboardRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(MemoClipboardRoundTrip, EveryByteSurvivesAndTheCopyKeepsTheTextAsItWas)
{
    const CodePage& codePage = *FindCodePage(GetParam().codePage);
    const std::string original = AllBytes(GetParam().repeats);
    MemoView source(codePage);
    source.SetText(std::string(original));
    source.SetSelection(3, original.size() - 5);
    const std::string copied = original.substr(source.SelectionStart(), source.SelectionEnd() - source.SelectionStart());
    source.Copy();
    // The text changes after the copy; the clipboard must not.
    source.SelectAll();
    source.InsertText(QStringLiteral("changed"));

    const QMimeData* data = Clipboard().mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
    const QString text = data->text();
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    EXPECT_FALSE(text.contains(QChar::ParagraphSeparator));
    EXPECT_EQ(text.count(QLatin1Char('\n')), GetParam().repeats - 1);

    MemoView target(codePage);
    target.SetText("<>");
    target.SetSelection(1, 1);
    target.Paste();
    EXPECT_TRUE(Text(target) == "<" + copied + ">") << "the pasted bytes differ from the copied ones";
}

INSTANTIATE_TEST_SUITE_P(CodePages, MemoClipboardRoundTrip,
                         ::testing::Values(RoundTrip{"UTF-8", 3}, RoundTrip{"windows-1251", 3},
                                           RoundTrip{"UTF-8", 5000}, RoundTrip{"windows-1251", 5000}),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                             return QString::fromLatin1(info.param.codePage).remove(QLatin1Char('-')).toStdString() +
                                    (info.param.repeats > 100 ? "_large" : "_small");
                         });

TEST(MemoClipboard, PastesOnlyTextThatIsThere)
{
    const std::vector<std::pair<const char*, std::function<void()>>> clipboards = {
        {"cleared", [] { Clipboard().clear(); }},
        {"empty text", [] { Clipboard().setText(QString()); }},
        {"no text, other data", [] {
             auto* data = new QMimeData;
             data->setData(QStringLiteral("application/octet-stream"), QByteArray("bytes"));
             Clipboard().setMimeData(data);
         }},
    };
    for (const auto& [name, fill] : clipboards) {
        SCOPED_TRACE(name);
        fill();
        MemoView view(Utf8CodePage());
        view.SetText("abc");
        view.SetSelection(0, 2);
        view.Paste();
        view.Paste(QClipboard::Selection);
        EXPECT_EQ(Text(view), "abc");
        EXPECT_FALSE(view.CanUndo());
    }
}

TEST(MemoClipboard, CutAndPasteAreOneUndoStepEach)
{
    MemoView view(*FindCodePage("windows-1251"));
    view.SetText("\xE0\xE1\xE2 def\r\nghi");
    view.SetSelection(0, 3);
    view.Cut();
    EXPECT_EQ(Clipboard().text(), QString::fromUtf8("абв"));
    EXPECT_EQ(Text(view), " def\r\nghi");
    view.SetSelection(1, 9);
    view.Paste();
    EXPECT_EQ(Text(view), " \xE0\xE1\xE2");
    EXPECT_EQ(view.Caret(), 4u);

    view.Undo();
    EXPECT_EQ(Text(view), " def\r\nghi");
    view.Undo();
    EXPECT_EQ(Text(view), "\xE0\xE1\xE2 def\r\nghi");
    EXPECT_FALSE(view.CanUndo());
}

// ---- text from another program ----

// The clipboard as another program fills it: Qt's own mime data, whose text
// is made from its bytes as X11 text is (UTF-8, Qt's U+FFFD for what is
// malformed).
void OfferBytes(const QByteArray& utf8)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), utf8);
    Clipboard().setMimeData(data);
}

void OfferText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    Clipboard().setMimeData(data);
}

const CodePage& Windows1251()
{
    return *FindCodePage("windows-1251");
}

std::string Pasted(const CodePage& codePage)
{
    MemoView view(codePage);
    view.SetText("<>");
    view.SetSelection(1, 1);
    view.Paste();
    return Text(view);
}

TEST(MemoClipboard, AnotherProgramsTextGoesInAsTheStoresBytes)
{
    const struct {
        const char* name;
        QByteArray offered;
        std::string utf8, windows1251;
    } cases[] = {
        {"every kind of break", "a\rb\nc\r\nd\n\re", "a\r\nb\r\nc\r\nd\r\n\r\ne", "a\r\nb\r\nc\r\nd\r\n\r\ne"},
        {"lone breaks at both ends", "\nab\r", "\r\nab\r\n", "\r\nab\r\n"},
        {"NUL ends it", QByteArray("ab\0cd", 5), "ab", "ab"},
        {"separators are characters", "\xE2\x80\xA8x\xE2\x80\xA9", "\xE2\x80\xA8x\xE2\x80\xA9", "?x?"},
        {"Cyrillic", "\xD1\x8F\xD0\x81", "\xD1\x8F\xD0\x81", "\xFF\xA8"},
        {"what windows-1251 cannot hold", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "??"},
        {"malformed UTF-8", "a\xFF" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD", "a?b?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferBytes(c.offered);
        EXPECT_EQ(Pasted(Utf8CodePage()), "<" + c.utf8 + ">");
        EXPECT_EQ(Pasted(Windows1251()), "<" + c.windows1251 + ">");
    }
}

// A program that offers its UTF-8 as it is too (most toolkits do) has its
// bytes taken without Qt's decoding: they must go in as what Qt decodes
// from them would, malformed bytes, breaks and NULs included.
TEST(MemoClipboard, UndecodedUtf8GoesInAsItsDecodedTextWould)
{
    const std::string alphabet[] = {"a", " ", "\r", "\n", "\r\n", "\xD1\x8F", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                    "\xE2\x80\xA8", "\xEF\xB7\x90", "\x80", "\xFF", "\xC3", "\xE4\xB8",
                                    "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF"};
    std::mt19937 random(3);
    for (const std::size_t size : {std::size_t{1}, std::size_t{200}, std::size_t{90000}, std::size_t{1500000}}) {
        QByteArray bytes;
        while (static_cast<std::size_t>(bytes.size()) < size)
            bytes += alphabet[random() % std::size(alphabet)];
        if (size == 90000)
            bytes[static_cast<qsizetype>(random() % size)] = '\0';
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/plain"), bytes);
        data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
        Clipboard().setMimeData(data);
        const std::string undecoded = Pasted(Utf8CodePage());
        // Another code page takes the text Qt decodes.
        const std::string otherCodePage = Pasted(Windows1251());
        OfferBytes(bytes);
        EXPECT_TRUE(undecoded == Pasted(Utf8CodePage())) << size;
        EXPECT_EQ(otherCodePage, Pasted(Windows1251())) << size;
    }
}

// A text of megabytes goes in as pieces encoded a slice at a time: every
// break, NUL-free character and surrogate pair must come out as one call
// of the code page's Encode makes it, wherever a slice ends.
TEST(MemoClipboard, ALargePasteIsTheCodePagesBytesAndOneUndoStep)
{
    const std::u16string pattern = u"\u044F\r\U0001F600\n\u4E2D\r\n\u2028x ";
    std::u16string text;
    while (text.size() < (std::size_t{3} << 20))
        text += pattern.substr(0, text.size() % pattern.size() + 1);
    for (const CodePage* codePage : {&Utf8CodePage(), &Windows1251()}) {
        SCOPED_TRACE(std::string(codePage->Name()));
        OfferText(QString::fromStdU16String(text));
        MemoView view(*codePage);
        view.SetText("ab");
        view.SetSelection(1, 1);
        view.Paste();
        const std::string expected = "a" + codePage->Encode(text, LineBreaks::Paragraphs) + "b";
        ASSERT_TRUE(Text(view) == expected);
        EXPECT_EQ(view.Caret(), expected.size() - 1);
        view.Undo();
        EXPECT_EQ(Text(view), "ab");
        EXPECT_FALSE(view.CanUndo());
        view.Redo();
        EXPECT_TRUE(Text(view) == expected);
    }
}

// ---- our own copy, pasted and read by another program ----

TEST(MemoClipboard, OurCopyPastedIntoAnotherCodePageIsConverted)
{
    MemoView source(Utf8CodePage());
    source.SetText("\xD1\x8F\xE4\xB8\xAD\r\nz");
    source.SelectAll();
    source.Copy();
    EXPECT_EQ(Pasted(Windows1251()), "<\xFF?\r\nz>");

    MemoView other(Windows1251());
    other.SetText("\xE0\xA8");
    other.SelectAll();
    other.Copy();
    EXPECT_EQ(Pasted(Utf8CodePage()), "<\xD0\xB0\xD0\x81>");
}

// What another program reads (Qt's X11 back end asks for bytes) must be
// what Qt's UTF-8 of the text gives, for every byte a UTF-8 text may hold:
// line breaks as LF, an escaped byte as '?'. Small copies are bytes of
// their own, large ones the store's chunks.
TEST(MemoClipboard, AnotherProgramReadsQtsUtf8OfTheText)
{
    const std::string alphabet[] = {"a", " ", "\r\n", "\xD1\x8F", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xE2\x80\xA8",
                                    "\xEF\xB7\x90", "\x80", "\xFF", "\xC3", "\xED\xA0\x80", "\x7F"};
    std::mt19937 random(5);
    for (const std::size_t size : {std::size_t{300}, std::size_t{70000}, std::size_t{1300000}}) {
        std::string bytes;
        while (bytes.size() < size)
            bytes += alphabet[random() % std::size(alphabet)];
        MemoView view(Utf8CodePage());
        view.SetText(std::string(bytes));
        view.SetSelection(1, view.Store().Size());
        view.Copy();
        const QMimeData* data = Clipboard().mimeData();
        ASSERT_NE(data, nullptr);
        const QByteArray read = data->data(QStringLiteral("text/plain"));
        const QByteArray expected = data->text().toUtf8();
        ASSERT_EQ(read.size(), expected.size()) << size;
        EXPECT_TRUE(read == expected) << size;
        EXPECT_FALSE(read.contains('\r'));
    }
}

// ---- the context menu ----

// Marks every text of the stock field's translation context, so that a
// text looked up under another context or source text stands out.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) != QLatin1String("QWidgetTextControl"))
            return {};
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};

// A theme with a picture for each icon name, so that the icons can be told.
class IconTheme {
public:
    IconTheme()
    {
        const QString folder = dir_.path() + QStringLiteral("/probe/16x16/actions/");
        QDir().mkpath(folder);
        QFile index(dir_.path() + QStringLiteral("/probe/index.theme"));
        index.open(QIODevice::WriteOnly);
        index.write("[Icon Theme]\nName=probe\nDirectories=16x16/actions\n[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        for (const char* name : {"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete",
                                 "edit-select-all"})
            picture.save(folder + QLatin1String(name) + QStringLiteral(".png"));
        paths_ = QIcon::themeSearchPaths();
        theme_ = QIcon::themeName();
        QIcon::setThemeSearchPaths({dir_.path()});
        QIcon::setThemeName(QStringLiteral("probe"));
    }
    ~IconTheme()
    {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(theme_);
    }

private:
    QTemporaryDir dir_;
    QStringList paths_;
    QString theme_;
};

// One line per item: name, text, enabled, icon.
std::string Describe(QMenu& menu, bool withCopyKey = true)
{
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            items << QStringLiteral("----");
            continue;
        }
        QString text = action->text();
        if (!withCopyKey && action->objectName() == QLatin1String("edit-copy"))
            text = text.section(QLatin1Char('\t'), 0, 0);
        items << QStringLiteral("%1 | %2 | %3 | %4")
                     .arg(action->objectName(), text,
                          action->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"), action->icon().name());
    }
    return items.join(QLatin1Char('\n')).toStdString();
}

struct MenuState {
    const char* name;
    const char* text;
    int anchor;
    int caret;
    // An edit typed at the caret, then undone or not.
    const char* typed;
    bool undone;
    std::function<void()> fillClipboard;
};

class MemoContextMenu : public ::testing::TestWithParam<MenuState> {};

TEST_P(MemoContextMenu, HasTheStockFieldsItemsTextsAndStates)
{
    const MenuState& state = GetParam();
    IconTheme theme;
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    state.fillClipboard();

    QPlainTextEdit stock;
    stock.setPlainText(QLatin1String(state.text));
    MemoView view(Utf8CodePage());
    view.SetText(state.text);
    QTextCursor cursor(stock.document());
    cursor.setPosition(state.anchor);
    cursor.setPosition(state.caret, QTextCursor::KeepAnchor);
    stock.setTextCursor(cursor);
    view.SetSelection(state.anchor, state.caret);
    if (*state.typed != '\0') {
        stock.insertPlainText(QLatin1String(state.typed));
        view.InsertText(QLatin1String(state.typed));
        if (state.undone) {
            stock.undo();
            view.Undo();
        }
    }

    std::unique_ptr<QMenu> stockMenu(stock.createStandardContextMenu());
    std::unique_ptr<QMenu> menu(view.CreateContextMenu());
    // Ctrl+C centres the text in this window: Copy shows no key.
    EXPECT_EQ(Describe(*menu), Describe(*stockMenu, false));
    QCoreApplication::removeTranslator(&translator);
}

INSTANTIATE_TEST_SUITE_P(
    States, MemoContextMenu,
    ::testing::Values(
        MenuState{"empty", "", 0, 0, "", false, [] { Clipboard().clear(); }},
        MenuState{"text_and_no_clipboard", "abc def", 2, 2, "", false, [] { Clipboard().clear(); }},
        MenuState{"selection_and_clipboard_text", "abc def", 1, 5, "", false, [] { Clipboard().setText("x"); }},
        MenuState{"after_an_edit", "abc def", 3, 3, "xy", false, [] { Clipboard().setText("x"); }},
        MenuState{"after_an_undo", "abc def", 3, 3, "xy", true, [] { Clipboard().setText(QString()); }},
        MenuState{"clipboard_without_text", "abc", 3, 0, "", false,
                  [] {
                      auto* data = new QMimeData;
                      data->setHtml(QStringLiteral("<b>x</b>"));
                      Clipboard().setMimeData(data);
                  }}),
    [](const ::testing::TestParamInfo<MenuState>& info) { return std::string(info.param.name); });

QAction* Item(QMenu& menu, const char* name)
{
    QAction* action = menu.findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// Each item on a fresh menu, as the user opens it again each time.
void Choose(MemoView& view, const char* name)
{
    std::unique_ptr<QMenu> menu(view.CreateContextMenu());
    if (QAction* action = Item(*menu, name))
        action->trigger();
}

TEST(MemoContextMenu, ItemsDoWhatTheySay)
{
    Clipboard().clear();
    MemoView view(Utf8CodePage());
    view.SetText("abc def");
    view.SetSelection(0, 3);
    Choose(view, "edit-copy");
    EXPECT_EQ(Clipboard().text(), QStringLiteral("abc"));
    view.SetSelection(4, 7);
    Choose(view, "edit-cut");
    EXPECT_EQ(Text(view), "abc ");
    EXPECT_EQ(Clipboard().text(), QStringLiteral("def"));
    Choose(view, "edit-undo");
    EXPECT_EQ(Text(view), "abc def");
    Choose(view, "edit-redo");
    EXPECT_EQ(Text(view), "abc ");
    Choose(view, "edit-paste");
    EXPECT_EQ(Text(view), "abc def");
    Choose(view, "select-all");
    EXPECT_EQ(view.SelectionEnd() - view.SelectionStart(), 7u);
    Choose(view, "edit-delete");
    EXPECT_EQ(Text(view), "");
}

TEST(MemoContextMenu, OpensWhereAskedAndGoesWhenClosed)
{
    MemoView view(Utf8CodePage());
    view.resize(300, 200);
    view.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view.viewport(), &event);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(menu->actions().size(), 9);
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull()) << "a closed menu is deleted";
}

} // namespace
