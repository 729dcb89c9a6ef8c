/*
 * Backs the TSpeedButton control with a SpeedButtonWidget. The constructor hands the widget to
 * TControl as its handle, and each method casts Handle() back to reach it. A completed click
 * raises OnClick through the handler set here.
 */
#include "ui/speed_button.h"

#include "ui/menu_item.h"
#include "ui/qt/picture.h"
#include "ui/qt/speed_button_widget.h"
#include "vcl/exceptions.h"
#include "vcl/qt/qt_bridge.h"

#include <QWidget>

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner, new SpeedButtonWidget(this))
{
    static_cast<SpeedButtonWidget*>(Handle())->SetClickHandler([this] { CallEvent(OnClick, this); });
}

void TSpeedButton::SetGlyph(const std::string& name)
{
    if (name == glyph_)
        return;
    // The picture is loaded before glyph_ changes, so an unknown name throws and leaves both the
    // old picture and the old name in place.
    const QImage picture = LoadPicture(ToQString(name));
    if (picture.isNull())
        throw EInvalidOperation("no picture named '" + name + "'");
    glyph_ = name;
    static_cast<SpeedButtonWidget*>(Handle())->SetPicture(picture);
}

bool TSpeedButton::IsPressed() const
{
    return static_cast<const SpeedButtonWidget*>(Handle())->Pressed();
}

bool TSpeedButton::IsUnderPointer() const
{
    return static_cast<const SpeedButtonWidget*>(Handle())->UnderPointer();
}

void TSpeedButton::EnabledChanged()
{
    TControl::EnabledChanged();
    static_cast<SpeedButtonWidget*>(Handle())->EnabledStateChanged();
}

void TSpeedButton::Loaded()
{
    if (OnClickName.empty() || Owner() == nullptr)
        return;
    // The first menu item of the same owner with the same OnClickName lends its caption as the
    // button's accessible name.
    for (int i = 0; i < Owner()->ComponentCount(); ++i) {
        const auto* item = dynamic_cast<const TMenuItem*>(Owner()->Components(i));
        if (item != nullptr && item->OnClickName == OnClickName) {
            Handle()->setAccessibleName(ToQString(item->Caption()));
            return;
        }
    }
}
