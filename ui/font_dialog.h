#pragma once
// TFontDialog: the font chooser of Font. It starts on its own Font and keeps
// the last confirmed one.

#include "vcl/component.h"
#include "vcl/font.h"

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* AOwner);

    // True when the user confirmed; Font then holds the chosen font.
    bool Execute();

    TFont Font;
};
