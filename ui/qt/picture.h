#pragma once
// The program's own pictures, compiled in: the toolbar and menu pictures
// (16 x 16) and the application icon.

#include <QImage>
#include <QString>

// The picture of that name ("new", "open", ...); a null image when there is
// none.
QImage LoadPicture(const QString& name);
// The picture with every pixel of its bottom-left pixel's colour made
// transparent.
QImage WithTransparentColor(const QImage& picture);
