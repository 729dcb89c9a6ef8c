#pragma once
// TControl: a component with a widget on screen. Position, size, alignment,
// enabled state, font and colour are properties; each setter does nothing
// when given the value the control already has.

#include "vcl/color.h"
#include "vcl/component.h"
#include "vcl/font.h"
// The back end's names for its own objects (NativeControl, ...).
#include "native_types.h"

#include <vector>

class TWinControl;

enum TAlign { alNone, alTop, alClient };

class TControl : public TComponent {
public:
    ~TControl() override;

    // The widget that shows the control; null once the widget has gone.
    NativeControl* Handle() const { return widget_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    const TFont& Font() const { return font_; }
    // Copies the font; when any field differs the control stops following
    // its parent's font.
    void SetFont(const TFont& font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    TNotifyEvent OnClick;
    // Position in the parent's keyboard order, as stored.
    int TabOrder = -1;

    void SetParentComponent(TComponent* parent) override;

protected:
    TControl(TComponent* AOwner, NativeControl* widget);

    virtual void EnabledChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    // Moves the widget to the control's bounds; the form overrides it, as its
    // bounds are outer bounds.
    virtual void ApplyBounds();
    // The parent's font or colour changed.
    void ParentFontChanged();
    void ParentColorChanged();

private:
    friend class TWinControl;

    NativeControl* widget_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TAlign align_ = alNone;
    bool enabled_ = true;
    bool visible_ = true;
    TWinControl* parent_ = nullptr;
    TFont font_;
    bool parentFont_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
};

// A control that holds other controls and places the aligned ones whenever
// its client area changes size.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

    // The widget that child controls are placed in.
    NativeControl* ClientWidget() const { return client_; }
    // Places the aligned child controls in the client area, in creation
    // order: alTop ones stacked from the top, alClient fills the rest.
    void AlignControls();

protected:
    TWinControl(TComponent* AOwner, NativeControl* widget, NativeControl* client = nullptr);
    void FontChanged() override;
    void ColorChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    NativeControl* client_;
    std::vector<TControl*> controls_;
    bool aligning_ = false;
};
