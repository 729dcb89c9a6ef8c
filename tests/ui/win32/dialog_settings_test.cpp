// The pure parts of the dialogs: the filter list and default extension the
// file dialogs hand the system, the dialogs' place on a monitor, and what a
// confirmed font dialog leaves in a font.
#include "ui/win32/dialog_placement.h"
#include "ui/win32/file_dialog_settings.h"
#include "ui/win32/font_choice.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/wide_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

// Each description and each pattern is followed by a NUL. A trailing description with no pattern,
// as "b" in "a|*.txt|b", is dropped, and an empty filter gives an empty list. The s suffix keeps
// the embedded NULs inside the wstring literals.
TEST(FileDialogSettings, FilterBarsBecomeNulsAndAnUnpairedDescriptionIsLeftOut)
{
    const struct {
        const char* filter;
        std::wstring list;
    } cases[] = {
        {"Текстовые|*.txt|Свои|*.myf|Все|*.*", L"Текстовые\0*.txt\0Свои\0*.myf\0Все\0*.*\0"s},
        {"Cвои|*.myf", L"Cвои\0*.myf\0"s},
        {"a|*.txt|b", L"a\0*.txt\0"s},
        {"a|*.txt;*.text", L"a\0*.txt;*.text\0"s},
        {"", L""s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterList(c.filter), c.list) << c.filter;
}

// A leading "*." or "." is removed. A pattern that still holds a wildcard (*.*, *.my?) gives no
// extension, and neither does an empty one.
TEST(FileDialogSettings, DefaultExtensionDropsTheStarAndDot)
{
    const struct {
        const char* defaultExt;
        const wchar_t* extension;
    } cases[] = {
        {"*.myf", L"myf"}, {".txt", L"txt"}, {"myf", L"myf"}, {"*.*", L""}, {"*.my?", L""}, {"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultExtension(c.defaultExt), c.extension) << c.defaultExt;
}

// The expected values follow left + (width - dialogWidth) / 2 and top + (height - dialogHeight) /
// 3. For example, 1920 + 779/2 = 2309 and -200 + 722/3 = 40. In the last case -3/2 and -4/3 both
// give -1, where flooring would give -2.
TEST(DialogPlacement, CentredAcrossAndOneThirdDownTruncatingTowardZero)
{
    const struct {
        int left, top, width, height, dialogWidth, dialogHeight;
        int x, y;
    } cases[] = {
        {0, 0, 1024, 768, 400, 300, 312, 156},
        {1920, -200, 1280, 1024, 501, 302, 2309, 40},
        // Larger than the monitor: the division truncates toward zero.
        {0, 0, 800, 600, 803, 604, -1, -1},
    };
    for (const auto& c : cases) {
        const DialogOrigin origin = PlacedOrigin(c.left, c.top, c.width, c.height, c.dialogWidth, c.dialogHeight);
        EXPECT_EQ(origin.left, c.x);
        EXPECT_EQ(origin.top, c.y);
    }
}

// Every field a dialog choice could touch is set, several to values other than the defaults (fixed
// pitch, italic with strikeout). A conversion that dropped one of them would show in the
// comparison.
TFont SampleFont()
{
    TFont font;
    font.Name = "Tahoma";
    font.Height = -13;
    font.Pitch = fpFixed;
    font.Style = fsItalic | fsStrikeOut;
    font.Charset = DEFAULT_CHARSET;
    font.Color = clWindowText;
    return font;
}

// This is the choice an untouched dialog returns: the font as a LOGFONT and the face it started
// on. The picked flags and the colour keep FontDialogChoice's defaults.
FontDialogChoice ChoiceOf(const TFont& font)
{
    FontDialogChoice choice;
    choice.font = ToLogFont(font);
    choice.startFace = ToWide(font.Name);
    return choice;
}

TEST(FontChoice, AnUntouchedDialogGivesTheFontBack)
{
    const TFont font = SampleFont();
    EXPECT_EQ(ConfirmedFont(font, ChoiceOf(font)), font);
}

// In every case the fields not named in expect must stay as in start. The charset follows the face
// only when the face really changes ("TAHOMA" counts as the same face) or when a script is picked.
// A colour is taken only when picked, and the top byte of 0x02FF0000 is dropped to give blue. A
// semibold weight counts as bold and normal weight does not. The pitch never changes.
TEST(FontChoice, EachChoiceChangesOnlyWhatItRules)
{
    const TFont start = SampleFont();
    const struct {
        const char* what;
        void (*change)(FontDialogChoice&);
        void (*expect)(TFont&);
    } cases[] = {
        {"size only", [](FontDialogChoice& c) { c.font.lfHeight = -24; c.font.lfCharSet = RUSSIAN_CHARSET; },
         [](TFont& f) { f.Height = -24; }},
        {"same face in another case",
         [](FontDialogChoice& c) { wcscpy(c.font.lfFaceName, L"TAHOMA"); c.font.lfCharSet = RUSSIAN_CHARSET; },
         [](TFont& f) { f.Name = "TAHOMA"; }},
        {"another face takes its script",
         [](FontDialogChoice& c) { wcscpy(c.font.lfFaceName, L"Courier New"); c.font.lfCharSet = GREEK_CHARSET; },
         [](TFont& f) { f.Name = "Courier New"; f.Charset = GREEK_CHARSET; }},
        {"a picked script", [](FontDialogChoice& c) { c.scriptPicked = true; c.font.lfCharSet = ANSI_CHARSET; },
         [](TFont& f) { f.Charset = ANSI_CHARSET; }},
        {"a colour not picked", [](FontDialogChoice& c) { c.color = RGB(255, 0, 0); }, [](TFont&) {}},
        {"a picked colour is plain", [](FontDialogChoice& c) { c.colorPicked = true; c.color = 0x02FF0000; },
         [](TFont& f) { f.Color = clBlue; }},
        {"a semibold face is bold", [](FontDialogChoice& c) { c.font.lfWeight = FW_SEMIBOLD; c.font.lfItalic = 0; },
         [](TFont& f) { f.Style = fsBold | fsStrikeOut; }},
        {"a normal weight is not", [](FontDialogChoice& c) { c.font.lfWeight = FW_NORMAL; c.font.lfUnderline = 1; },
         [](TFont& f) { f.Style = fsItalic | fsUnderline | fsStrikeOut; }},
        {"the pitch stays", [](FontDialogChoice& c) { c.font.lfPitchAndFamily = VARIABLE_PITCH; }, [](TFont&) {}},
    };
    // Each case starts from a fresh choice and a fresh copy of start, so one case cannot leak into
    // the next.
    for (const auto& c : cases) {
        FontDialogChoice choice = ChoiceOf(start);
        c.change(choice);
        TFont expected = start;
        c.expect(expected);
        EXPECT_EQ(ConfirmedFont(start, choice), expected) << c.what;
    }
}

// 31 single-byte letters stay whole, which is exactly the limit.
TEST(FontChoice, ALongFaceIsCutBetweenCharactersTo31Bytes)
{
    EXPECT_EQ(FontName(L"Arial"), "Arial");
    EXPECT_EQ(FontName(std::wstring(31, L'a')), std::string(31, 'a'));
    // Two bytes a letter: 15 letters fit, the 16th would end past byte 31.
    EXPECT_EQ(FontName(std::wstring(16, L'Ж')), FromWide(std::wstring(15, L'Ж')));
}

} // namespace
