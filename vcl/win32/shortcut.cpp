#include "vcl/shortcut_native.h"

#include <array>
#include <utility>

// The names the Linux build shows for these keys, so that menus read the same.
std::string DesktopKeyName(unsigned key)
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
