#include "vcl/shortcut.h"

#include <array>
#include <utility>

namespace {

// The names of the punctuation, lock and numeric-pad keys by virtual-key
// code, as the Linux build shows them, so that menus read the same.
std::string OtherKeyName(unsigned key)
{
    static constexpr std::array<std::pair<unsigned, const char*>, 23> keys{{
        {0x13, "Pause"},      {0x14, "CapsLock"}, {0x2C, "Print"}, {0x6A, "*"}, {0x6B, "+"}, {0x6D, "-"},
        {0x6E, "."},          {0x6F, "/"},        {0x90, "NumLock"}, {0x91, "ScrollLock"}, {0xBA, ";"},
        {0xBB, "="},          {0xBC, ","},        {0xBD, "-"},     {0xBE, "."}, {0xBF, "/"}, {0xC0, "`"},
        {0xDB, "["},          {0xDC, "\\"},       {0xDD, "]"},     {0xDE, "'"}, {0x5D, "Menu"},
        {0x03, "Cancel"},
    }};
    for (const auto& [code, name] : keys)
        if (code == key)
            return name;
    return {};
}

// The name of a key by its virtual-key code; empty when it has none.
std::string KeyName(unsigned key)
{
    static const std::array<const char*, 9> navigation{"Space", "PgUp", "PgDn", "End", "Home",
                                                       "Left",  "Up",   "Right", "Down"};
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A))
        return std::string(1, static_cast<char>(key));
    if (key >= 0x60 && key <= 0x69)
        return std::string(1, static_cast<char>('0' + key - 0x60));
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
    default: return OtherKeyName(key);
    }
}

} // namespace

std::string ShortCutToText(TShortCut shortcut)
{
    const std::string name = KeyName(shortcut & 0xFF);
    if (name.empty())
        return {};
    std::string text;
    if (shortcut & scShift)
        text += "Shift+";
    if (shortcut & scCtrl)
        text += "Ctrl+";
    if (shortcut & scAlt)
        text += "Alt+";
    return text + name;
}
