#pragma once
// TColorDialog: the colour chooser of Background colour. It starts on its own
// Color (black at first), not on the text area's background.

#include "vcl/color.h"
#include "vcl/component.h"

#include <array>

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner);

    // True when the user confirmed: Color then holds the chosen plain colour
    // and CustomColors the dialog's custom colours as it closed.
    bool Execute();

    TColor Color = clBlack;
    // -1 (all bits set) marks a slot without a colour.
    std::array<TColor, 16> CustomColors;
};
