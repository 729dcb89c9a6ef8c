#include "ui/win32/ansi_typing.h"

#include "vcl/win32/wide_text.h"

#include <commctrl.h>

#include <string>

namespace {

// The clipboard's text, empty when it holds none.
std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Up to the first NUL, and never past the block's end.
            const std::size_t most = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < most && characters[length] != L'\0')
                ++length;
            text.assign(characters, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool TypeCharacter(HWND edit, UINT message, wchar_t typed, LPARAM lParam)
{
    // A window whose procedures take ANSI messages (Wine subclasses an ANSI
    // window with an ANSI procedure) is handed its characters as the code
    // page's bytes already. Control keys and ASCII are the same in every
    // ANSI code page. A character beyond 16 bits comes as two halves, each
    // of which the code page cannot hold, as in the system's own conversion.
    if (!IsWindowUnicode(edit) || typed < 0x80)
        return false;
    // What the code page cannot hold becomes its default character, as in
    // any ANSI window.
    for (wchar_t shown : ToWide(FromWide(std::wstring_view(&typed, 1), CP_ACP), CP_ACP))
        DefSubclassProc(edit, message, shown, lParam);
    return true;
}

bool Paste(HWND edit)
{
    if ((GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) != 0)
        return false;
    const std::wstring text = ClipboardText(edit);
    if (text.empty())
        return false;
    // As the EDIT's own paste does: over the selection, and undoable.
    const std::string bytes = FromWide(text, CP_ACP);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(bytes.c_str()));
    return true;
}

} // namespace

bool FilterAnsiTyping(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
        return TypeCharacter(edit, message, static_cast<wchar_t>(wParam), lParam);
    case WM_PASTE:
        return Paste(edit);
    default:
        return false;
    }
}
