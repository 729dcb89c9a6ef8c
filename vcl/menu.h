#pragma once
// TMenu: a component that can stand as a form's menu bar.

#include "vcl/component.h"

class QMenuBar;

class TMenu : public TComponent {
public:
    // Builds (once) and returns the menu bar widget for the form's window.
    virtual QMenuBar* MenuBar() = 0;

protected:
    using TComponent::TComponent;
};
