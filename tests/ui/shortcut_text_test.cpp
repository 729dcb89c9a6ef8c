// The display text of menu shortcuts.

#include "vcl/shortcut.h"

#include <gtest/gtest.h>

TEST(ShortCutToText, NamesModifiersInOrderThenTheKey)
{
    // Each row pairs a TShortCut value with the text ShortCutToText must return: Shift, Ctrl and
    // Alt in that order joined by '+', then the key's name. Codes with no name give an empty
    // string, even when modifiers are set.
    const struct {
        TShortCut shortcut;
        const char* text;
    } cases[] = {
        {0x404E, "Ctrl+N"},
        {0x4043, "Ctrl+C"},
        {scShift | scCtrl | scAlt | 'A', "Shift+Ctrl+Alt+A"},
        {scShift | '7', "Shift+7"},
        {scAlt | 0x60, "Alt+0"},
        {0x69, "9"},
        {0x70, "F1"},
        {0x87, "F24"},
        {8, "BkSp"},
        {9, "Tab"},
        {13, "Enter"},
        {27, "Esc"},
        {32, "Space"},
        {33, "PgUp"},
        {34, "PgDn"},
        {35, "End"},
        {36, "Home"},
        {37, "Left"},
        {38, "Up"},
        {39, "Right"},
        {40, "Down"},
        {45, "Ins"},
        {scCtrl | 46, "Ctrl+Del"},
        {scCtrl | 0xBA, "Ctrl+;"},
        {0xDB, "["},
        {scCtrl | 0x07, ""},
        {scShift | 0xFF, ""},
        {0, ""},
    };
    // std::hex prints a failing value in the same form the table writes it.
    for (const auto& c : cases)
        EXPECT_EQ(ShortCutToText(c.shortcut), c.text) << std::hex << c.shortcut;
}
