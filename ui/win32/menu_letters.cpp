/*
 * Answers WM_MENUCHAR by comparing a typed character, upper-cased through CharUpperW, with the
 * first character of each row's caption. MenuLetterAnswer gathers the matching positions, then
 * either runs the first match or moves the highlight to the next one after the highlighted row.
 */
#include "ui/win32/menu_letters.h"

#include <cwctype>
#include <vector>

namespace {

wchar_t Upper(wchar_t character)
{
    wchar_t text[2] = {character, L'\0'};
    CharUpperW(text);
    return text[0];
}

// The first character of a row's caption; 0 for a separator or no text.
wchar_t FirstCharacter(HMENU menu, int position)
{
    wchar_t text[2] = {};
    if (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR)
        return 0;
    // A buffer of two copies only the first character and its terminator; an empty caption leaves
    // 0, so the row never matches.
    GetMenuStringW(menu, static_cast<UINT>(position), text, 2, MF_BYPOSITION);
    return text[0];
}

std::vector<int> RowsBeginningWith(HMENU menu, wchar_t character)
{
    std::vector<int> rows;
    const wchar_t wanted = Upper(character);
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (const wchar_t first = FirstCharacter(menu, i); first != 0 && Upper(first) == wanted)
            rows.push_back(i);
    return rows;
}

// The next match after the highlighted row, wrapping to the first.
int NextMatch(HMENU menu, const std::vector<int>& matches)
{
    int highlighted = -1;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
            highlighted = i;
    // Example: matches {1, 4} with row 4 highlighted finds none above it and wraps to 1; with
    // nothing highlighted, -1 picks 1.
    for (int row : matches)
        if (row > highlighted)
            return row;
    return matches.front();
}

} // namespace

LRESULT MenuLetterAnswer(HMENU menu, wchar_t character, bool onBar)
{
    // Characters below 0x21, DEL and any space return 0, leaving them to the system.
    if (character < 0x21 || character == 0x7F || std::iswspace(static_cast<wint_t>(character)))
        return 0;
    const std::vector<int> matches = RowsBeginningWith(menu, character);
    if (matches.empty())
        return MAKELRESULT(0, MNC_IGNORE);
    if (onBar || matches.size() == 1)
        return MAKELRESULT(matches.front(), MNC_EXECUTE);
    return MAKELRESULT(NextMatch(menu, matches), MNC_SELECT);
}
