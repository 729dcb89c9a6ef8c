#include "ui/win32/memo_edit_text.h"

std::size_t EditTextLength(HWND edit)
{
    return static_cast<std::size_t>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0));
}

std::string EditText(HWND edit)
{
    // With a double-byte code page the length may be an upper bound; the
    // copy's own count is the exact one.
    std::string text(EditTextLength(edit) + 1, '\0');
    const LRESULT copied = SendMessageA(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

bool SetEditText(HWND edit, const char* bytes)
{
    if (!SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes)))
        return false;
    // WM_SETTEXT does most of this itself; saying it keeps the promise on
    // every system.
    SendMessageA(edit, EM_SETSEL, 0, 0);
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
    return true;
}

void EditSelection(HWND edit, std::size_t& start, std::size_t& end)
{
    // The message's answer holds 16-bit halves only; the pointers get the
    // whole offsets.
    DWORD first = 0;
    DWORD last = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = first;
    end = last;
}
