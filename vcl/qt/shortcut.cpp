#include "vcl/shortcut.h"

#include <QKeySequence>

#include <array>
#include <utility>

namespace {

// The desktop's name for a key that has no name of our own: the Qt key of
// the PC key with that virtual-key code, as the desktop writes it.
std::string DesktopKeyName(unsigned key)
{
    static constexpr std::array<std::pair<unsigned, int>, 23> keys{{
        {0x13, Qt::Key_Pause},      {0x14, Qt::Key_CapsLock},   {0x2C, Qt::Key_Print},
        {0x6A, Qt::Key_Asterisk},   {0x6B, Qt::Key_Plus},       {0x6D, Qt::Key_Minus},
        {0x6E, Qt::Key_Period},     {0x6F, Qt::Key_Slash},      {0x90, Qt::Key_NumLock},
        {0x91, Qt::Key_ScrollLock}, {0xBA, Qt::Key_Semicolon},  {0xBB, Qt::Key_Equal},
        {0xBC, Qt::Key_Comma},      {0xBD, Qt::Key_Minus},      {0xBE, Qt::Key_Period},
        {0xBF, Qt::Key_Slash},      {0xC0, Qt::Key_QuoteLeft},  {0xDB, Qt::Key_BracketLeft},
        {0xDC, Qt::Key_Backslash},  {0xDD, Qt::Key_BracketRight}, {0xDE, Qt::Key_Apostrophe},
        {0x5D, Qt::Key_Menu},       {0x03, Qt::Key_Cancel},
    }};
    for (const auto& [code, qtKey] : keys)
        if (code == key)
            return QKeySequence(qtKey).toString(QKeySequence::NativeText).toStdString();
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
    default: return DesktopKeyName(key);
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
