#include "vcl/qt/qt_bridge.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The desktop palette role that stands for each system colour index we use.
QPalette::ColorRole RoleOfSystemColor(int index)
{
    switch (index) {
    case 5: return QPalette::Base;        // window background
    case 8: return QPalette::Text;        // window text
    case 15: return QPalette::Button;     // button face
    case 16: return QPalette::Dark;       // button shadow
    case 20: return QPalette::Light;      // button highlight
    case 13: return QPalette::Highlight;  // selection background
    case 14: return QPalette::HighlightedText;
    default: return QPalette::Window;
    }
}

QColor FromBgr(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace

QColor ToQColor(TColor color)
{
    if (IsSystemColor(color)) {
        const QPalette palette = QGuiApplication::palette();
        return palette.color(QPalette::Active, RoleOfSystemColor(color & 0xFF));
    }
    return FromBgr(static_cast<std::uint32_t>(color));
}

TColor FromQColor(const QColor& color)
{
    return static_cast<TColor>(static_cast<std::uint32_t>(color.red()) |
                               static_cast<std::uint32_t>(color.green()) << 8 |
                               static_cast<std::uint32_t>(color.blue()) << 16);
}

TColor ColorToRGB(TColor color)
{
    return IsSystemColor(color) ? FromQColor(ToQColor(color)) : (color & 0xFFFFFF);
}

QFont ToQFont(const TFont& font)
{
    QFont result(QString::fromStdString(font.Name));
    // A negative height is the character height without internal leading,
    // which is what Qt's pixel size means; a positive one is the cell height.
    const int pixels = font.Height < 0 ? -font.Height : font.Height * 4 / 5;
    result.setPixelSize(std::max(pixels, 1));
    result.setBold((font.Style & fsBold) != 0);
    result.setItalic((font.Style & fsItalic) != 0);
    result.setUnderline((font.Style & fsUnderline) != 0);
    result.setStrikeOut((font.Style & fsStrikeOut) != 0);
    if (font.Pitch == fpFixed) {
        result.setFixedPitch(true);
        result.setStyleHint(QFont::TypeWriter);
    }
    return result;
}
