/*
 * Runs a toolbar button as a child window of its own class. Create registers the class once, makes
 * the window and stores a heap SpeedButtonWindow in the window's user data; Procedure reads that
 * object for each message and deletes it on WM_NCDESTROY. Mouse messages drive three flags:
 * pressed_ (the press began here), pointerInside_ (the pressed pointer is still over it) and
 * hovered_. Pressed() looks sunk only while the first two both hold, and a click fires only when
 * the release lands inside. State changes invalidate, and Paint rebuilds the whole face over the
 * parent's pixels behind it.
 */
#include "ui/win32/speed_button_face.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/window_messages.h"
#include "ui/win32/speed_button_window.h"

#include <windowsx.h>

#include <algorithm>

#include <stdexcept>
#include <string>

namespace {

const wchar_t* const ButtonClass = L"ListokSpeedButton";

// 0x00RRGGBB, the order of a 32-bit DIB's pixels, from a COLORREF.
std::uint32_t PixelColour(COLORREF colour)
{
    // COLORREF keeps red in its low byte, so RGB(0x12, 0x34, 0x56) is 0x00563412 and comes out as
    // 0x00123456.
    return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | static_cast<std::uint32_t>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

POINT PointOf(LPARAM lParam)
{
    // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so while the mouse is captured a pointer left of
    // or above the button gives negative coordinates, which Contains then rejects.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

HWND SpeedButtonWindow::Create(std::function<TColor()> colour)
{
    // The lambda runs once per process; if registration fails, registered stays false and every
    // later Create throws.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = ButtonClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    // The window starts with zero size, and Paint draws nothing until its client area has both
    // width and height.
    HWND window = registered ? CreateWindowExW(0, ButtonClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                               ParkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr)
                             : nullptr;
    if (window == nullptr)
        throw std::runtime_error("Cannot create a toolbar button's window (error " + std::to_string(GetLastError()) + ")");
    // From here the window owns the object. Messages sent before this line find null user data and
    // go straight to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new SpeedButtonWindow(window, std::move(colour))));
    return window;
}

SpeedButtonWindow* SpeedButtonWindow::Of(HWND window)
{
    wchar_t name[32] = {};
    // Checking the class name first keeps Of from reading another window's user data as a button.
    if (window == nullptr || GetClassNameW(window, name, 32) == 0 || std::wstring_view(name) != ButtonClass)
        return nullptr;
    return reinterpret_cast<SpeedButtonWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void SpeedButtonWindow::SetPicture(const XpmImage* picture)
{
    picture_ = picture;
    InvalidateRect(window_, nullptr, FALSE);
}

void SpeedButtonWindow::EnabledStateChanged()
{
    // Dropping the press and the capture keeps a disabled button from firing on a later release.
    pressed_ = false;
    pointerInside_ = false;
    if (GetCapture() == window_)
        ReleaseCapture();
    POINT pointer{};
    GetCursorPos(&pointer);
    // Comparing with WindowFromPoint keeps a window lying over the button at the pointer from
    // counting as hovering.
    const bool over = WindowFromPoint(pointer) == window_;
    ScreenToClient(window_, &pointer);
    // Clearing hovered_ lets SetHovered(true) act even if the flag was already set, so the leave
    // notice is requested again.
    hovered_ = false;
    SetHovered(IsWindowEnabled(window_) && over && Contains(pointer));
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK SpeedButtonWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* button = reinterpret_cast<SpeedButtonWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // WM_NCDESTROY is the window's last message; the user data is zeroed before the delete, so any
    // later lookup sees null.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete button;
    } else if (button != nullptr) {
        bool handled = false;
        CallGuarded([&] {
            handled = button->HandleMessage(message, lParam);
            return LRESULT{0};
        });
        // A message HandleMessage does not claim goes to DefWindowProcW. A claimed WM_ERASEBKGND
        // returns 1 to report the background as erased.
        if (handled)
            return message == WM_ERASEBKGND ? 1 : 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool SpeedButtonWindow::HandleMessage(UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return true; // the paint covers every pixel
    case WM_PAINT: Paint(); return true;
    case WM_LBUTTONDOWN: Press(); return true;
    case WM_LBUTTONUP: Release(PointOf(lParam)); return true;
    case WM_MOUSEMOVE: Move(PointOf(lParam)); return true;
    case WM_MOUSELEAVE: SetHovered(false); return true;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the press is over, with no click.
        if (pressed_) {
            pressed_ = false;
            pointerInside_ = false;
            InvalidateRect(window_, nullptr, FALSE);
        }
        return true;
    default: return false;
    }
}

// What the parent shows under the button: the parent paints its client area
// into a bitmap whose origin is moved to the button's place. A parent that
// does not answer WM_PRINTCLIENT leaves the face colour.
std::vector<std::uint32_t> SpeedButtonWindow::Behind(int width, int height, COLORREF face) const
{
    // The pixels start as the face colour, so if the DC, the bitmap or the parent is missing, the
    // face colour is returned.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), PixelColour(face));
    HWND parent = GetParent(window_);
    HDC screen = GetDC(window_);
    HDC memory = CreateCompatibleDC(screen);
    // The screen DC is only needed to make a compatible memory DC, so it is released at once.
    ReleaseDC(window_, screen);
    BITMAPINFO info = TopDownPixelFormat(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (parent != nullptr && memory != nullptr && bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // Prefilling the bitmap keeps the face colour wherever the parent paints nothing.
        std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
        POINT place{0, 0};
        MapWindowPoints(window_, parent, &place, 1);
        // Moving the origin to the button's place in the parent lands the parent's drawing at that
        // point on bitmap (0, 0). For a button at (40, 8) in its parent, parent pixel (40, 8)
        // becomes the first pixel.
        SetWindowOrgEx(memory, place.x, place.y, nullptr);
        SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        // GDI may batch drawing, so the flush comes before the bits are read.
        GdiFlush();
        const auto* painted = static_cast<const std::uint32_t*>(bits);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = painted[i] & 0xFFFFFF;
        SelectObject(memory, old);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    if (memory != nullptr)
        DeleteDC(memory);
    return pixels;
}

void SpeedButtonWindow::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT area{};
    GetClientRect(window_, &area);
    // With an empty client area nothing is drawn, but BeginPaint and EndPaint still validate the
    // region.
    if (area.right > 0 && area.bottom > 0) {
        const COLORREF face = ToColorRef(colour_());
        const ButtonColours colours{PixelColour(face), PixelColour(ToColorRef(clBtnHighlight)),
                                    PixelColour(ToColorRef(clBtnShadow))};
        // Pressed() is false while the pressed pointer is outside, so dragging off the button
        // shows it raised again.
        const ButtonState state{IsWindowEnabled(window_) != FALSE, Pressed(), hovered_};
        // With no picture set, an empty XpmImage is passed.
        const std::vector<std::uint32_t> pixels =
            PaintButtonFace(area.right, area.bottom, picture_ != nullptr ? *picture_ : XpmImage{}, colours, state,
                            Behind(area.right, area.bottom, face));
        const BITMAPINFO info = TopDownPixelFormat(area.right, area.bottom);
        // One call copies the whole rebuilt face, which covers every pixel of the client area.
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(area.right), static_cast<DWORD>(area.bottom), 0, 0, 0,
                          static_cast<UINT>(area.bottom), pixels.data(), &info, DIB_RGB_COLORS);
    }
    EndPaint(window_, &paint);
}

void SpeedButtonWindow::Press()
{
    pressed_ = true;
    pointerInside_ = true;
    // The release is seen even when the pointer has left the button.
    SetCapture(window_);
    InvalidateRect(window_, nullptr, FALSE);
}

void SpeedButtonWindow::Release(POINT at)
{
    if (!pressed_)
        return;
    // Whether it was a click is read from the release point before the state is cleared. With
    // capture, a release outside the button gives no click.
    const bool click = Contains(at);
    pressed_ = false;
    pointerInside_ = false;
    // ReleaseCapture sends WM_CAPTURECHANGED, and since pressed_ is already false, that handler
    // does nothing.
    if (GetCapture() == window_)
        ReleaseCapture();
    InvalidateRect(window_, nullptr, FALSE);
    // The handler runs last, so it sees the button already released.
    if (click && IsWindowEnabled(window_) && clickHandler_)
        clickHandler_();
}

void SpeedButtonWindow::Move(POINT at)
{
    const bool inside = Contains(at);
    SetHovered(inside);
    // Only while pressed does crossing the edge switch the sunk look; a plain move just updates
    // hovering.
    if (pressed_ && inside != pointerInside_) {
        pointerInside_ = inside;
        InvalidateRect(window_, nullptr, FALSE);
    }
}

void SpeedButtonWindow::SetHovered(bool hovered)
{
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    // TrackMouseEvent asks for one WM_MOUSELEAVE. That message clears hovered_, so the next move
    // inside asks again.
    if (hovered) {
        // Asks for WM_MOUSELEAVE when the pointer goes.
        TRACKMOUSEEVENT tracking{sizeof(tracking), TME_LEAVE, window_, 0};
        TrackMouseEvent(&tracking);
    }
    InvalidateRect(window_, nullptr, FALSE);
}

bool SpeedButtonWindow::Contains(POINT at) const
{
    RECT area{};
    GetClientRect(window_, &area);
    // PtInRect excludes the right and bottom edges: in a 24-pixel-wide button, x = 0..23 is inside
    // and 24 is not.
    return PtInRect(&area, at) != FALSE;
}
