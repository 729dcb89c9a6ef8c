/*
 * Builds a shortcut's display text: the key in the low byte is named from fixed ranges or a few
 * single codes, else by the back end, and the set modifiers go in front.
 */
#include "vcl/shortcut.h"

#include "vcl/shortcut_native.h"

#include <array>

namespace {

// The name of a key by its virtual-key code; empty when it has none.
std::string KeyName(unsigned key)
{
    static const std::array<const char*, 9> navigation{"Space", "PgUp", "PgDn", "End", "Home",
                                                       "Left",  "Up",   "Right", "Down"};
    // Digits and letters are their own character: 0x41 gives "A".
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A))
        return std::string(1, static_cast<char>(key));
    if (key >= 0x60 && key <= 0x69)
        return std::string(1, static_cast<char>('0' + key - 0x60));
    // 0x70 gives "F1", 0x87 gives "F24".
    if (key >= 0x70 && key <= 0x87)
        return std::string("F").append(std::to_string(key - 0x70 + 1));
    if (key >= 32 && key <= 40)
        return navigation[key - 32];
    switch (key) {
    case 8: return "BkSp";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
    case 45: return "Ins";
    case 46: return "Del";
    default: return DesktopKeyName(key);
    }
}

} // namespace

std::string ShortCutToText(TShortCut shortcut)
{
    const std::string name = KeyName(shortcut & 0xFF);
    // A key without a name empties the whole text, modifiers too.
    if (name.empty())
        return {};
    std::string text;
    // The order is fixed: scCtrl | scShift | 0x53 gives "Shift+Ctrl+S".
    if (shortcut & scShift)
        text += "Shift+";
    if (shortcut & scCtrl)
        text += "Ctrl+";
    if (shortcut & scAlt)
        text += "Alt+";
    return text + name;
}
