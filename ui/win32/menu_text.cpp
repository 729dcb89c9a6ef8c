/*
 * Builds a menu row's UTF-16 text: each ampersand is doubled so it shows as itself, then a tab and
 * the shortcut's display text follow.
 */
#include "ui/win32/menu_text.h"
#include "vcl/win32/wide_text.h"

std::wstring MenuRowText(const std::string& caption, TShortCut shortcut)
{
    std::wstring text;
    for (wchar_t c : ToWide(caption))
        text += c == L'&' ? std::wstring(L"&&") : std::wstring(1, c);
    if (shortcut != 0)
        text += L'\t' + ToWide(ShortCutToText(shortcut));
    return text;
}
