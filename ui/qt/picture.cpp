#include "ui/qt/picture.h"

QImage LoadPicture(const QString& name)
{
    QImage image(QStringLiteral(":/pictures/%1.xpm").arg(name));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage WithTransparentColor(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = result.pixel(0, result.height() - 1);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if (line[x] == transparent)
                line[x] = 0;
    }
    return result;
}
