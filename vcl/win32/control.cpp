#include "vcl/control.h"

#include "vcl/exceptions.h"
#include "vcl/win32/gdi_bridge.h"
#include "vcl/win32/window_messages.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

namespace {

// The GDI font a control's window was last given; the control deletes it.
const wchar_t* const FontProperty = L"ListokFont";

void ReplaceWindowFont(HWND window, HFONT font)
{
    const auto old = static_cast<HFONT>(GetPropW(window, FontProperty));
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (font != nullptr)
        SetPropW(window, FontProperty, font);
    else
        RemovePropW(window, FontProperty);
    if (old != nullptr)
        DeleteObject(old);
}

// Watches a container's client window as Qt's event filters would: its
// children's notifications go back to them, and a new size re-aligns them.
LRESULT CALLBACK ContainerSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data)
{
    LRESULT result = 0;
    if (ReflectToChild(message, wParam, lParam, result))
        return result;
    result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_SIZE) {
        auto* control = reinterpret_cast<TWinControl*>(data);
        CallGuarded([control] {
            control->AlignControls();
            return LRESULT{0};
        });
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, ContainerSubclass, 1);
    }
    return result;
}

} // namespace

// ---- TControl ------------------------------------------------------------

TControl::TControl(TComponent* AOwner, HWND widget) : TComponent(AOwner), widget_(widget)
{
}

TControl::~TControl()
{
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
    if (widget_ != nullptr && IsWindow(widget_)) {
        ReplaceWindowFont(widget_, nullptr);
        DestroyWindow(widget_);
    }
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyBounds();
    if (parent_ != nullptr && align_ != alNone)
        parent_->AlignControls();
}

void TControl::ApplyBounds()
{
    if (widget_ != nullptr)
        MoveWindow(widget_, left_, top_, std::max(width_, 0), std::max(height_, 0), TRUE);
}

void TControl::SetAlign(TAlign value)
{
    if (value == align_)
        return;
    align_ = value;
    if (parent_ != nullptr)
        parent_->AlignControls();
}

void TControl::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    EnabledChanged();
}

void TControl::EnabledChanged()
{
    if (widget_ != nullptr)
        EnableWindow(widget_, enabled_);
}

void TControl::SetVisible(bool value)
{
    if (value == visible_)
        return;
    visible_ = value;
    if (widget_ != nullptr && parent_ != nullptr)
        ShowWindow(widget_, visible_ ? SW_SHOWNA : SW_HIDE);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_ == nullptr) {
        ::SetParent(widget_, ParkingWindow());
        return;
    }
    parent_->InsertControl(this);
    ::SetParent(widget_, parent_->ClientWidget());
    ApplyBounds();
    ShowWindow(widget_, visible_ ? SW_SHOWNA : SW_HIDE);
    ParentFontChanged();
    ParentColorChanged();
    parent_->AlignControls();
}

void TControl::SetParentComponent(TComponent* parent)
{
    auto* container = dynamic_cast<TWinControl*>(parent);
    if (container == nullptr)
        throw EInvalidOperation("Control " + Name() + " cannot be placed inside " + parent->Name());
    SetParent(container);
}

void TControl::SetFont(const TFont& font)
{
    if (font == font_)
        return;
    font_ = font;
    parentFont_ = false;
    FontChanged();
}

void TControl::SetParentFont(bool value)
{
    if (value == parentFont_)
        return;
    parentFont_ = value;
    ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!parentFont_ || parent_ == nullptr || parent_->Font() == font_)
        return;
    font_ = parent_->Font();
    FontChanged();
}

void TControl::FontChanged()
{
    if (widget_ != nullptr)
        ReplaceWindowFont(widget_, CreateFontOf(font_));
}

void TControl::SetColor(TColor value)
{
    if (value == color_)
        return;
    color_ = value;
    parentColor_ = false;
    ColorChanged();
}

void TControl::SetParentColor(bool value)
{
    if (value == parentColor_)
        return;
    parentColor_ = value;
    ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (!parentColor_ || parent_ == nullptr || parent_->Color() == color_)
        return;
    color_ = parent_->Color();
    ColorChanged();
}

void TControl::ColorChanged()
{
    if (widget_ != nullptr)
        InvalidateRect(widget_, nullptr, TRUE);
}

// ---- TWinControl ---------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner, HWND widget, HWND client)
    : TControl(AOwner, widget), client_(client != nullptr ? client : widget)
{
    SetWindowSubclass(client_, ContainerSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

TWinControl::~TWinControl()
{
    for (TControl* control : controls_)
        control->parent_ = nullptr;
    if (client_ != nullptr && IsWindow(client_))
        RemoveWindowSubclass(client_, ContainerSubclass, 1);
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void TWinControl::AlignControls()
{
    RECT area{};
    if (client_ == nullptr || aligning_ || !GetClientRect(client_, &area))
        return;
    aligning_ = true;
    int top = 0;
    const int width = area.right - area.left;
    const int bottom = area.bottom - area.top;
    for (TControl* control : controls_) {
        if (control->Align() == alTop) {
            control->SetBounds(0, top, width, control->Height());
            top += control->Height();
        }
    }
    for (TControl* control : controls_) {
        if (control->Align() == alClient)
            control->SetBounds(0, top, width, std::max(bottom - top, 0));
    }
    aligning_ = false;
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* control : controls_)
        control->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (TControl* control : controls_)
        control->ParentColorChanged();
}
