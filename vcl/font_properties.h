#pragma once
// The stored fields of a font (Font.Name, Font.Height, ...), for any class
// that has one.

#include "vcl/class_registry.h"
#include "vcl/font.h"
#include "vcl/read_context.h"

// Sets the font field `field` ("Name", "Height", "Color", "Charset",
// "Pitch", "Style") of `font` from a stored value.
void ReadFontField(TFont& font, const std::string& field, const formdef::Value& value, ReadContext& context);

// Registers Font.<field> for every field on class T, whose font is read by
// `get(T&)` and written back by `set(T&, const TFont&)`.
template <class T, class Get, class Set> void RegisterFontProperties(ClassBuilder<T>& builder, Get get, Set set)
{
    for (const char* field : {"Name", "Height", "Color", "Charset", "Pitch", "Style"}) {
        const std::string name = field;
        builder.Property("Font." + name, [name, get, set](T& target, const formdef::Value& value, ReadContext& context) {
            TFont font = get(target);
            ReadFontField(font, name, value, context);
            set(target, font);
        });
    }
}
