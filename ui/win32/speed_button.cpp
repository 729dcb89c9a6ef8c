/*
 * Ties a TSpeedButton to its SpeedButtonWindow. The window is created with a callback that reads
 * the button's colour, and its click handler fires OnClick. A glyph is looked up by name and
 * handed to the window, while the pressed and hover states are read back from it. When loading
 * finishes, the window's text is taken from the owner's menu item with the same OnClickName.
 */
#include "ui/menu_item.h"
#include "ui/picture_catalog.h"
#include "ui/speed_button.h"
#include "vcl/exceptions.h"
#include "vcl/win32/wide_text.h"
#include "ui/win32/speed_button_window.h"

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TControl(AOwner, SpeedButtonWindow::Create([this] { return Color(); }))
{
    SpeedButtonWindow::Of(Handle())->SetClickHandler([this] { CallEvent(OnClick, this); });
}

void TSpeedButton::SetGlyph(const std::string& name)
{
    // Setting the current name again does nothing, so the window is not given the same picture
    // twice.
    if (name == glyph_)
        return;
    const XpmImage* picture = FindPicture(name);
    // An unknown name throws and leaves the glyph and the window as they were.
    if (picture == nullptr)
        throw EInvalidOperation("no picture named '" + name + "'");
    glyph_ = name;
    SpeedButtonWindow::Of(Handle())->SetPicture(picture);
}

bool TSpeedButton::IsPressed() const
{
    const SpeedButtonWindow* window = SpeedButtonWindow::Of(Handle());
    // A button without a window reads as not pressed, and likewise not under the pointer below.
    return window != nullptr && window->Pressed();
}

bool TSpeedButton::IsUnderPointer() const
{
    const SpeedButtonWindow* window = SpeedButtonWindow::Of(Handle());
    return window != nullptr && window->UnderPointer();
}

void TSpeedButton::EnabledChanged()
{
    TControl::EnabledChanged();
    if (SpeedButtonWindow* window = SpeedButtonWindow::Of(Handle()))
        window->EnabledStateChanged();
}

// The window's text is what a screen reader reads as the button's name.
void TSpeedButton::Loaded()
{
    if (OnClickName.empty() || Owner() == nullptr)
        return;
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
        const auto* item = dynamic_cast<const TMenuItem*>(Owner()->Components(i));
        // The first menu item in the owner's components with a matching OnClickName gives its
        // caption; with no match the text stays unchanged.
        if (item != nullptr && item->OnClickName == OnClickName) {
            SetWindowTextW(Handle(), ToWide(item->Caption()).c_str());
            return;
        }
    }
}
