#include "ui/qt/virtual_keys.h"

#include <QKeyEvent>

#include <array>
#include <cstdint>

namespace {

// Virtual-key codes of the PC keyboard's keys by evdev key code (the XKB
// key code less 8, which is what X11 and Wayland report as the native scan
// code). The physical key decides, whatever layout is active.
constexpr std::array<std::uint8_t, 128> VirtualKeyByEvdev = [] {
    std::array<std::uint8_t, 128> table{};
    const char* const rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int firstCodes[] = {2, 16, 30, 44};
    for (int row = 0; row < 4; ++row)
        for (int i = 0; rows[row][i] != '\0'; ++i)
            table[static_cast<std::size_t>(firstCodes[row] + i)] = static_cast<std::uint8_t>(rows[row][i]);
    for (int f = 0; f < 10; ++f)
        table[static_cast<std::size_t>(59 + f)] = static_cast<std::uint8_t>(0x70 + f); // F1..F10
    table[87] = 0x7A; // F11
    table[88] = 0x7B; // F12
    const int keypad[][2] = {{82, 0x60}, {79, 0x61}, {80, 0x62}, {81, 0x63}, {75, 0x64},
                             {76, 0x65}, {77, 0x66}, {71, 0x67}, {72, 0x68}, {73, 0x69}};
    for (const auto& [code, key] : keypad)
        table[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(key);
    const int named[][2] = {{1, 27},   {14, 8},   {15, 9},   {28, 13},  {96, 13},  {57, 32},  {104, 33},
                            {109, 34}, {107, 35}, {102, 36}, {105, 37}, {103, 38}, {106, 39}, {108, 40},
                            {110, 45}, {111, 46}};
    for (const auto& [code, key] : named)
        table[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(key);
    return table;
}();

// The Latin key that carries each Cyrillic letter in the standard Russian
// layout, for key events that come without a native code.
unsigned LatinKeyOfCyrillic(char16_t upper)
{
    static const char16_t cyrillic[] = u"ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ";
    static const char latin[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
    for (std::size_t i = 0; cyrillic[i] != 0; ++i)
        if (cyrillic[i] == upper)
            return static_cast<unsigned char>(latin[i]);
    return 0;
}

// The virtual-key code of a Qt key, for events without a native code.
unsigned VirtualKeyOfQtKey(int key)
{
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<unsigned>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + static_cast<unsigned>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return key >= 0x400 && key <= 0x42F ? LatinKeyOfCyrillic(static_cast<char16_t>(key)) : 0;
    }
}

} // namespace

unsigned VirtualKeyOf(const QKeyEvent& event)
{
    const quint32 native = event.nativeScanCode();
    if (native >= 8 && native - 8 < VirtualKeyByEvdev.size()) {
        const unsigned key = VirtualKeyByEvdev[native - 8];
        // Keypad keys with Num Lock off are navigation keys: Qt tells which.
        if (key >= 0x60 && key <= 0x69 && !(event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9))
            return VirtualKeyOfQtKey(event.key());
        if (key != 0)
            return key;
    }
    return VirtualKeyOfQtKey(event.key());
}

TShortCut ShortCutOf(const QKeyEvent& event)
{
    const unsigned key = VirtualKeyOf(event);
    if (key == 0)
        return 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    unsigned combination = key;
    if (modifiers & Qt::ShiftModifier)
        combination |= scShift;
    if (modifiers & Qt::ControlModifier)
        combination |= scCtrl;
    if (modifiers & Qt::AltModifier)
        combination |= scAlt;
    return static_cast<TShortCut>(combination);
}
