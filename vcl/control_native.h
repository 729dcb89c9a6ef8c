#pragma once
// What TControl and TWinControl ask of the toolkit's widgets, supplied by
// each back end; the properties, the parent/child bookkeeping and the
// alignment layout are shared. Not for users outside the component layer.

#include "vcl/control.h"

// Destroys a control's widget; null (or a widget already gone) is ignored.
void DestroyNativeControl(NativeControl* widget);

// Moves a widget to a place and size inside its container (sizes are >= 0).
void MoveNativeControl(NativeControl* widget, int left, int top, int width, int height);
void EnableNativeControl(NativeControl* widget, bool enabled);
void ShowNativeControl(NativeControl* widget, bool visible);
// Puts a widget into a container's client widget; a null client means the
// control has left its container (the Windows build parks the window, the
// Linux build leaves the widget where it is).
void PlaceNativeControlIn(NativeControl* widget, NativeControl* client);
// Gives a widget a font, its colour included.
void ApplyNativeFont(NativeControl* widget, const TFont& font);
// Repaints a widget, as after a colour change.
void RepaintNativeControl(NativeControl* widget);

// Makes every change of a client widget's size re-align the container's
// children, until StopWatchingClientSize or until the widget goes.
void WatchClientSize(NativeControl* client, TWinControl& container);
void StopWatchingClientSize(NativeControl* client);
// The inner size of a client widget; false when it cannot be known.
bool ClientAreaSize(NativeControl* client, int& width, int& height);
