#pragma once
// TPanel: a strip that holds controls, drawn as its face colour inside a
// raised bevel one pixel wide. It never takes the keyboard focus.

#include "vcl/control.h"

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);
};
