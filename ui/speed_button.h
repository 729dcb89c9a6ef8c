#pragma once
// TSpeedButton: a flat picture button of the toolbar. It draws itself the
// same on every desktop theme: no edge at rest, a raised edge under the
// pointer, a sunken edge with the picture moved one pixel while pressed, and
// an engraved grey copy of the picture's black parts while disabled. Only the
// left mouse button clicks it; it never takes the keyboard focus.

#include "vcl/control.h"

#include <string>

class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* AOwner);

    const std::string& Glyph() const { return glyph_; }
    // Names the compiled-in picture to show; EInvalidOperation when there
    // is no picture of that name.
    void SetGlyph(const std::string& name);

    bool Flat = true;
    // The name of the form's handler that OnClick runs; empty when none.
    std::string OnClickName;

    // What the user sees, for the painting code and for tests.
    bool IsPressed() const;
    bool IsUnderPointer() const;

    // A screen reader names the button after the menu item that runs the
    // same handler: the menu's words are the command's name.
    void Loaded() override;

protected:
    void EnabledChanged() override;

private:
    std::string glyph_;
};
