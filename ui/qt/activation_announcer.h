#pragma once
// After a dialog closes, the window it belonged to becomes active again and
// its control takes the focus back, but what assistive technology hears of
// it depends on the order in which the window manager and Qt trade the
// activation: with a window manager, a screen reader could be left with the
// main window's deactivation as the last word and stay silent from then on.
// This says it again once the window is really active: its activation, then
// the focus of the control that has it. Where Qt lost the activation (the
// window system gave the window the keyboard while the dialog was still up),
// the window is made the active one, and its control takes the focus back.

class QWidget;

// Announces `window`'s activation and its focused control as soon as it is
// active (from the event loop, when it already is); gives up after a few
// seconds when it never becomes active.
void AnnounceActivation(QWidget& window);
