#pragma once
// TFontDialog: the font chooser of Font. It starts on its own Font and keeps
// the last confirmed one; what the user did not touch keeps its value.

#include "vcl/component.h"
#include "vcl/font.h"

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* AOwner);

    // True when the user confirmed; Font then holds the chosen font. The
    // script and colour change only when chosen (a new face chooses its
    // script), the pitch never.
    bool Execute();

    TFont Font;
};
