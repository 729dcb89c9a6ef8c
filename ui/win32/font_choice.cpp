#include "ui/win32/font_choice.h"

#include "vcl/win32/wide_text.h"

namespace {

bool SameFace(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

} // namespace

TFont ConfirmedFont(TFont font, const FontDialogChoice& choice)
{
    const std::wstring_view face(choice.font.lfFaceName);
    // Another face brings its own scripts, so the one it shows counts as picked.
    const bool scriptPicked = choice.scriptPicked || !SameFace(face, choice.startFace);
    font.Name = FontName(face);
    font.Height = choice.font.lfHeight;
    if (scriptPicked)
        font.Charset = choice.font.lfCharSet;
    font.Style = static_cast<TFontStyles>((choice.font.lfWeight > FW_NORMAL ? fsBold : 0) |
                                          (choice.font.lfItalic ? fsItalic : 0) |
                                          (choice.font.lfUnderline ? fsUnderline : 0) |
                                          (choice.font.lfStrikeOut ? fsStrikeOut : 0));
    // A colour that follows the desktop, such as the window text, stays
    // until the user picks one from the list.
    if (choice.colorPicked)
        font.Color = static_cast<TColor>(choice.color & 0x00FFFFFF);
    return font;
}

std::string FontName(std::wstring_view face)
{
    return CutFontName(FromWide(face));
}
