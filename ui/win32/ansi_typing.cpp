#include "ui/win32/ansi_typing.h"

#include <commctrl.h>

#include <string>

namespace {

// UTF-16 text as the ANSI code page's bytes; what it cannot hold becomes
// the code page's default character, as in any ANSI window.
std::string ToAnsi(const wchar_t* text, int length)
{
    if (length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring FromAnsi(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, text.data(), size);
    return text;
}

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
    for (wchar_t shown : FromAnsi(ToAnsi(&typed, 1)))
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
    const std::string bytes = ToAnsi(text.data(), static_cast<int>(text.size()));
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
