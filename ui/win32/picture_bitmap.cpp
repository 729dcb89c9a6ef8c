/*
 * Turns a named compiled-in picture into a 32-bit top-down DIB section for the menus and caches
 * one bitmap per name for the program's life. The picture first loses its transparent colour, then
 * each pixel is copied premultiplied.
 */
#include "ui/picture_catalog.h"
#include "ui/win32/picture_bitmap.h"

#include <map>
#include <string>

namespace {

// Premultiplied, as the menus' alpha drawing expects.
std::uint32_t Premultiplied(std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    // Each colour channel is scaled by alpha / 255: 0x80FF0000 has red 255 * 128 / 255 = 128, so
    // it gives 0x80800000.
    auto channel = [&](int shift) { return ((argb >> shift & 0xFF) * alpha / 255) << shift; };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

HBITMAP MakeBitmap(const XpmImage& picture)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        pixels[i] = Premultiplied(picture.pixels[i]);
    return bitmap;
}

} // namespace

HBITMAP MenuPictureBitmap(std::string_view name)
{
    // The transparent comparator lets a string_view be looked up without making a string. A name
    // with no picture is not stored and is searched again each time, but a null bitmap from a
    // failed creation is stored.
    static std::map<std::string, HBITMAP, std::less<>> made;
    if (const auto found = made.find(name); found != made.end())
        return found->second;
    const XpmImage* picture = FindPicture(name);
    if (picture == nullptr)
        return nullptr;
    HBITMAP bitmap = MakeBitmap(WithTransparentColor(*picture));
    made.emplace(std::string(name), bitmap);
    return bitmap;
}
