#include "ui/qt/picture.h"

#include "ui/picture_catalog.h"

#include <cstring>

QImage LoadPicture(const QString& name)
{
    // The shared catalog decodes the compiled-in pixel maps itself. Qt's
    // image reader would first load every image-format plugin (and the JPEG
    // library) to ask which of them reads XPM, which start-up cannot afford.
    const XpmImage* picture = FindPicture(name.toStdString());
    if (picture == nullptr)
        return {};
    QImage image(picture->width, picture->height, QImage::Format_ARGB32);
    const auto rowBytes = static_cast<std::size_t>(picture->width) * sizeof(std::uint32_t);
    for (int y = 0; y < picture->height; ++y)
        std::memcpy(image.scanLine(y), &picture->pixels[static_cast<std::size_t>(y * picture->width)], rowBytes);
    return image;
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
