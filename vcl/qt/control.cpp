#include "vcl/control.h"

#include "vcl/exceptions.h"
#include "vcl/qt/qt_bridge.h"

#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace {

// Re-aligns a TWinControl's children whenever its client widget is resized.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* client, TWinControl* control) : QObject(client), control_(control)
    {
        client->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            control_->AlignControls();
        return QObject::eventFilter(watched, event);
    }

private:
    TWinControl* control_;
};

} // namespace

// ---- TControl ------------------------------------------------------------

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget)
{
    QObject::connect(widget_, &QObject::destroyed, [this] { widget_ = nullptr; });
}

TControl::~TControl()
{
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
    delete widget_;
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
        widget_->setGeometry(left_, top_, std::max(width_, 0), std::max(height_, 0));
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
        widget_->setEnabled(enabled_);
}

void TControl::SetVisible(bool value)
{
    if (value == visible_)
        return;
    visible_ = value;
    if (widget_ != nullptr && parent_ != nullptr)
        widget_->setVisible(visible_);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_ == nullptr)
        return;
    parent_->InsertControl(this);
    widget_->setParent(parent_->ClientWidget());
    ApplyBounds();
    widget_->setVisible(visible_);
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
    if (widget_ == nullptr)
        return;
    widget_->setFont(ToQFont(font_));
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Text, ToQColor(font_.Color));
    palette.setColor(QPalette::WindowText, ToQColor(font_.Color));
    widget_->setPalette(palette);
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
        widget_->update();
}

// ---- TWinControl ---------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget, QWidget* client)
    : TControl(AOwner, widget), client_(client != nullptr ? client : widget)
{
    new ResizeWatcher(client_, this);
}

TWinControl::~TWinControl()
{
    for (TControl* control : controls_)
        control->parent_ = nullptr;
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
    if (client_ == nullptr || aligning_)
        return;
    aligning_ = true;
    int top = 0;
    const int width = client_->width();
    const int bottom = client_->height();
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
