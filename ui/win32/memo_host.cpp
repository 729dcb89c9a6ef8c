#include "ui/win32/memo_host.h"

#include "ui/win32/ansi_typing.h"
#include "ui/win32/memo_edit_text.h"
#include "vcl/exceptions.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/window_messages.h"

#include <commctrl.h>

#include <string>

namespace {

const wchar_t HostClass[] = L"ListokMemoHost";
constexpr UINT_PTR EditSubclassId = 1;

void RegisterHostClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = HostClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        throw EOSError("Cannot register the text area's window class");
}

DWORD EditStyle(const EditShape& shape)
{
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    if (shape.alignment == taCenter)
        style |= ES_CENTER;
    else if (shape.alignment == taRightJustify)
        style |= ES_RIGHT;
    if (shape.verticalBar)
        style |= WS_VSCROLL;
    if (shape.horizontalBar)
        style |= WS_HSCROLL;
    // Without this the EDIT wraps lines at its right edge.
    if (!shape.wordWrap)
        style |= ES_AUTOHSCROLL;
    return style;
}

} // namespace

HWND MemoHost::Create(HWND parent)
{
    RegisterHostClass(&MemoHost::HostProc);
    // A container for the dialog keys: Tab order goes on into the EDIT.
    const HWND host = CreateWindowExW(WS_EX_CONTROLPARENT, HostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                      0, 0, 0, 0, parent != nullptr ? parent : ParkingWindow(), nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    if (host == nullptr)
        throw EOSError("Cannot create the text area's window (error " + std::to_string(GetLastError()) + ")");
    return host;
}

MemoHost& MemoHost::Of(HWND host)
{
    return *reinterpret_cast<MemoHost*>(GetWindowLongPtrW(host, GWLP_USERDATA));
}

MemoHost::MemoHost(HWND host) : host_(host) {}

MemoHost::~MemoHost()
{
    if (brush_ != nullptr)
        DeleteObject(brush_);
    if (font_ != nullptr)
        DeleteObject(font_);
}

// An ANSI window, so that it holds the code page's bytes as they are. Every
// setting of the host goes into it. Null when the system could not make it.
HWND MemoHost::MakeEdit() const
{
    RECT client{};
    GetClientRect(host_, &client);
    const HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", EditStyle(shape_), 0, 0, client.right,
                                      client.bottom, host_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (edit == nullptr)
        return nullptr;
    SetWindowSubclass(edit, &MemoHost::EditProc, EditSubclassId, reinterpret_cast<DWORD_PTR>(this));
    if (font_ != nullptr)
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (limit_ != 0)
        SendMessageA(edit, EM_SETLIMITTEXT, limit_, 0);
    if (!redraw_)
        SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
    return edit;
}

void MemoHost::Reshape(const EditShape& shape)
{
    const EditShape previous = shape_;
    shape_ = shape;
    const bool hadFocus = GetFocus() == edit_;
    const std::string text = EditText(edit_);
    const HWND made = MakeEdit();
    if (made == nullptr) {
        shape_ = previous;
        throw EOSError("Cannot create the text area's edit field (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    DestroyWindow(edit_);
    edit_ = made;
    SetEditText(edit_, text.c_str());
    if (hadFocus)
        ::SetFocus(edit_);
}

// Windows documents 0x7FFFFFFE as the most a multi-line EDIT takes, and the
// text area asks for 0x7FFFFFFF: a system that keeps the documented most
// instead leaves the user one byte less to type, nothing else. Wine keeps
// at least the documented most (the tests check it). Whether a whole new
// text fits is decided by the text area's own capacity, not by this limit.
void MemoHost::SetLimit(std::size_t bytes)
{
    limit_ = bytes;
    SendMessageA(edit_, EM_SETLIMITTEXT, limit_, 0);
}

void MemoHost::SetColors(TColor background, TColor text)
{
    if (brush_ != nullptr)
        DeleteObject(brush_);
    brush_ = IsSystemColor(background) ? nullptr : CreateSolidBrush(ToColorRef(background));
    background_ = background;
    text_ = text;
    InvalidateRect(edit_, nullptr, TRUE);
}

void MemoHost::SetFont(const TFont& font)
{
    const HFONT old = font_;
    font_ = CreateFontOf(font);
    SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    if (old != nullptr)
        DeleteObject(old);
    text_ = font.Color;
}

void MemoHost::SetRedraw(bool on)
{
    redraw_ = on;
    SendMessageA(edit_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
    if (on)
        RedrawWindow(edit_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK MemoHost::HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new MemoHost(window)));
    auto* host = reinterpret_cast<MemoHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (host == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete host;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return host->HandleMessage(message, wParam, lParam);
}

LRESULT MemoHost::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        edit_ = MakeEdit();
        return edit_ != nullptr ? 0 : -1;
    case WM_SIZE:
        MoveWindow(edit_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        // The host is only a frame: the keyboard belongs to the EDIT.
        ::SetFocus(edit_);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == edit_)
            return AnswerColorRequest(reinterpret_cast<HDC>(wParam));
        break;
    case WM_ERASEBKGND:
        // The EDIT covers all of it.
        return 1;
    default:
        break;
    }
    return DefWindowProcW(host_, message, wParam, lParam);
}

LRESULT MemoHost::AnswerColorRequest(HDC dc)
{
    SetTextColor(dc, ToColorRef(text_));
    SetBkColor(dc, ToColorRef(background_));
    const HBRUSH brush = brush_ != nullptr ? brush_ : GetSysColorBrush(background_ & 0xFF);
    return reinterpret_cast<LRESULT>(brush);
}

// Typed and pasted characters go through the code page on the way in (see
// ansi_typing.h). The EDIT wants every key in a dialog-style message loop,
// Tab included; without WantTabs, Tab is left to the window's keyboard
// navigation.
LRESULT CALLBACK MemoHost::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR hostPointer)
{
    LRESULT result = 0;
    if (FilterAnsiTyping(window, message, wParam, lParam, result))
        return result;
    result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_GETDLGCODE) {
        const auto* host = reinterpret_cast<const MemoHost*>(hostPointer);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const bool tabKey = key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
                            key->wParam == VK_TAB;
        if (host->wantTabs_)
            result |= DLGC_WANTTAB;
        else if (tabKey)
            result &= ~(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTTAB);
        else
            result &= ~DLGC_WANTTAB;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &MemoHost::EditProc, EditSubclassId);
    return result;
}
