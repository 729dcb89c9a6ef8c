#pragma once
// TFont: a font description of six fields. Copying a TFont copies all six;
// two fonts are equal when every field is.

#include "vcl/color.h"

#include <cstdint>
#include <string>

enum TFontPitch { fpDefault, fpVariable, fpFixed };

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

struct TFont {
    std::string Name = "MS Sans Serif"; // at most 31 characters
    int Height = -11;                   // negative: character height in pixels
    TFontPitch Pitch = fpDefault;
    TFontStyles Style = 0;
    TFontCharset Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;

    friend bool operator==(const TFont&, const TFont&) = default;
};

// Font names longer than this are cut when a font is named.
constexpr std::size_t MaxFontNameLength = 31;

// `name` (UTF-8) as a font name: at most MaxFontNameLength bytes, cut
// between characters so that it stays valid UTF-8.
std::string CutFontName(std::string name);
