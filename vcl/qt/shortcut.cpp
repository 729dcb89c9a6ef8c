/*
 * Names the keys that the shared shortcut code leaves to the back end: a fixed table maps each
 * handled virtual-key code to a Qt key, and Qt writes that key's name in its native,
 * platform-dependent form.
 */
#include "vcl/shortcut_native.h"

#include <QKeySequence>

#include <array>
#include <utility>

// The Qt key of the PC key with that virtual-key code, as the desktop writes it.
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
    // A code outside the table has no name, and ShortCutToText then returns empty text.
    return {};
}
