#pragma once
// TMenu: a component that can stand as a form's menu bar.

#include "vcl/component.h"

// The back end's names for its own objects (NativeMenuBar, ...).
#include "native_types.h"

class TMenu : public TComponent {
public:
    // Builds (once) and returns the menu bar widget for the form's window.
    virtual NativeMenuBar* MenuBar() = 0;

protected:
    using TComponent::TComponent;
};
