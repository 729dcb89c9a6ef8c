/*
 * Sets one member of a TFont from a stored value, the field name choosing the member and the read
 * context converting the value; a field name matching none of the six leaves the font unchanged.
 */
#include "vcl/font_properties.h"

#include <algorithm>

void ReadFontField(TFont& font, const std::string& field, const formdef::Value& value, ReadContext& context)
{
    if (field == "Name") {
        font.Name = CutFontName(context.String(value));
    } else if (field == "Height") {
        font.Height = context.Int(value);
    } else if (field == "Color") {
        font.Color = context.Color(value);
    } else if (field == "Charset") {
        // Charset accepts a plain number, clamped to 0..255 so that it fits the byte (300 becomes
        // 255, -1 becomes 0), or one of the two names.
        font.Charset = value.kind == formdef::Value::Kind::Integer
                           ? static_cast<TFontCharset>(std::clamp(context.Int(value), 0, 255))
                           : context.Enum<TFontCharset>(value, {{"ANSI_CHARSET", ANSI_CHARSET},
                                                                {"DEFAULT_CHARSET", DEFAULT_CHARSET}});
    } else if (field == "Pitch") {
        font.Pitch = context.Enum<TFontPitch>(value, {{"fpDefault", fpDefault}, {"fpVariable", fpVariable},
                                                      {"fpFixed", fpFixed}});
    } else if (field == "Style") {
        font.Style = static_cast<TFontStyles>(context.Set(
            value, {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}}));
    }
}
