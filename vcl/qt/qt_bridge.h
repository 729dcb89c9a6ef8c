#pragma once
// Conversions between the component layer's value types and Qt's. Only the
// component layer and ui/ include this header.

#include "vcl/color.h"
#include "vcl/font.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

QColor ToQColor(TColor color);
// A plain TColor (top byte 0) of a Qt colour; alpha is dropped.
TColor FromQColor(const QColor& color);
QFont ToQFont(const TFont& font);

inline QString ToQString(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string ToStdString(const QString& text) { return text.toStdString(); }
