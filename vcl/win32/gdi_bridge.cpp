/*
 * Converts the component layer's colours and fonts into GDI values. Colours become COLORREFs,
 * fonts become LOGFONTW records or new HFONTs, and pixel buffers get a 32-bit top-down DIB format.
 */
#include "vcl/win32/gdi_bridge.h"

#include "vcl/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <utility>

COLORREF ToColorRef(TColor color)
{
    if (IsSystemColor(color))
        return GetSysColor(color & 0xFF);
    // The top byte is dropped, so 0x02FF0000 gives 0x00FF0000.
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}

TColor ColorToRGB(TColor color)
{
    return static_cast<TColor>(ToColorRef(color));
}

LOGFONTW ToLogFont(const TFont& font)
{
    LOGFONTW log{};
    log.lfHeight = font.Height;
    log.lfWeight = (font.Style & fsBold) != 0 ? FW_BOLD : FW_NORMAL;
    log.lfItalic = (font.Style & fsItalic) != 0;
    log.lfUnderline = (font.Style & fsUnderline) != 0;
    log.lfStrikeOut = (font.Style & fsStrikeOut) != 0;
    log.lfCharSet = font.Charset;
    log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily = font.Pitch == fpFixed ? FIXED_PITCH : font.Pitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    const std::wstring name = ToWide(CutFontName(font.Name));
    // At most LF_FACESIZE minus one characters are copied. The rest of lfFaceName stays zero from
    // the value-initialisation, so the name is always terminated.
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), log.lfFaceName);
    return log;
}

HFONT CreateFontOf(const TFont& font)
{
    const LOGFONTW log = ToLogFont(font);
    return CreateFontIndirectW(&log);
}

BITMAPINFO TopDownPixelFormat(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the first row in memory the top row of the image.
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
