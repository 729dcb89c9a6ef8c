#pragma once
// Conversions between the component layer's value types and GDI's. Only the
// Win32 back end includes this header; it needs only GDI's types, so it may
// be included in any order.

#include "vcl/color.h"
#include "vcl/font.h"

#include <windef.h>
#include <wingdi.h>

// The COLORREF of a colour; a system colour is the desktop's current one.
COLORREF ToColorRef(TColor color);

// The LOGFONTW that describes a font: Height as GDI's lfHeight (negative:
// character height), the name cut to 31 characters, style, charset, pitch.
LOGFONTW ToLogFont(const TFont& font);

// A new GDI font for a font; the caller deletes it (DeleteObject).
HFONT CreateFontOf(const TFont& font);

// The format of pixels held as 32-bit 0x00RRGGBB values, rows from the top,
// for CreateDIBSection and SetDIBitsToDevice.
BITMAPINFO TopDownPixelFormat(int width, int height);
