/*
 * Implements the shared behaviour of controls and containers on top of the back end's widget
 * calls. Each setter stores the value, then pushes it to the widget when one exists. A container
 * keeps its child controls in a list. It re-lays out the aligned ones when its client size changes
 * or when a child's alignment or bounds change. Font and colour changes flow down the parent tree
 * to children that follow their parent.
 */
#include "vcl/control.h"

#include "vcl/control_native.h"
#include "vcl/exceptions.h"

#include <algorithm>

// ---- TControl ------------------------------------------------------------

TControl::~TControl()
{
    // Leaving the parent first keeps the parent's list free of a control that is going; the widget
    // goes last.
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
    DestroyNativeControl(widget_);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The stored size may be negative. ApplyBounds clamps only what the widget gets: width -5
    // moves the widget with width 0, while Width() still returns -5.
    ApplyBounds();
    // An aligned control that moves makes its parent lay out again. When the move came from
    // AlignControls itself, its aligning_ flag turns this call into a no-op.
    if (parent_ != nullptr && align_ != alNone)
        parent_->AlignControls();
}

void TControl::ApplyBounds()
{
    if (widget_ != nullptr)
        MoveNativeControl(widget_, left_, top_, std::max(width_, 0), std::max(height_, 0));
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
        EnableNativeControl(widget_, enabled_);
}

void TControl::SetVisible(bool value)
{
    if (value == visible_)
        return;
    visible_ = value;
    // A control with no parent shows nothing yet; SetParent applies visible_ once the control is
    // placed.
    if (widget_ != nullptr && parent_ != nullptr)
        ShowNativeControl(widget_, visible_);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_ == nullptr) {
        PlaceNativeControlIn(widget_, nullptr);
        return;
    }
    // The control joins the parent's list and enters its client widget. It then gets its bounds
    // and visibility, and takes the parent's font and colour if it follows them. Last, the parent
    // re-aligns, so an aligned newcomer gets its place.
    parent_->InsertControl(this);
    PlaceNativeControlIn(widget_, parent_->ClientWidget());
    ApplyBounds();
    ShowNativeControl(widget_, visible_);
    ParentFontChanged();
    ParentColorChanged();
    parent_->AlignControls();
}

void TControl::SetParentComponent(TComponent* parent)
{
    // Only a container can hold a control; any other component named as parent is refused with an
    // error.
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
    // An explicit font, even one equal to the parent's, stops the control following its parent. An
    // identical font returns earlier and leaves ParentFont as it was.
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
    // Copying only when the font differs ends the cascade. TWinControl::FontChanged calls this on
    // each child, and a child container goes on down to its own children.
    if (!parentFont_ || parent_ == nullptr || parent_->Font() == font_)
        return;
    font_ = parent_->Font();
    FontChanged();
}

void TControl::FontChanged()
{
    if (widget_ != nullptr)
        ApplyNativeFont(widget_, font_);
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
        RepaintNativeControl(widget_);
}

// ---- TWinControl ---------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner, NativeControl* widget, NativeControl* client)
    : TControl(AOwner, widget), client_(client != nullptr ? client : widget)
{
    // client_ falls back to the widget itself when no separate client widget is given. From now on
    // its size changes call AlignControls.
    WatchClientSize(client_, *this);
}

TWinControl::~TWinControl()
{
    // Children may outlive the container. Nulling their parent_ keeps their destructors and
    // SetParent from calling RemoveControl on a list that is gone.
    for (TControl* control : controls_)
        control->parent_ = nullptr;
    StopWatchingClientSize(client_);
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
    int width = 0;
    int bottom = 0;
    // A container on its way out lays out nothing: its controls are going,
    // and a control given a new size may have costly work to do for it (the
    // system's edit field on Windows wraps its whole text anew, minutes for
    // one long line under Wine), as when the form's menu bar goes first and
    // its client area grows.
    if (client_ == nullptr || aligning_ || Destroying() || !ClientAreaSize(client_, width, bottom))
        return;
    // Set because each SetBounds below on an aligned child calls AlignControls again. Example: a
    // 400x300 client with alTop children 20 and 30 high places them at top 0 and 20, leaving top
    // 50. Every alClient child then gets (0, 50, 400, 250); a negative remainder becomes height 0.
    aligning_ = true;
    int top = 0;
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
    // This widget takes the font first, then every child that follows its parent copies it.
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
