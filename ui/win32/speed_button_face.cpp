#include "ui/win32/speed_button_face.h"

#include <utility>

namespace {

class Canvas {
public:
    Canvas(int width, int height, std::uint32_t face, std::vector<std::uint32_t> behind)
        : width_(width), height_(height), pixels_(std::move(behind))
    {
        if (pixels_.size() != static_cast<std::size_t>(width * height))
            pixels_.assign(static_cast<std::size_t>(width * height), face);
    }

    void Set(int x, int y, std::uint32_t colour)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
    }

    // A one-pixel frame: top and left in one colour, bottom and right in
    // the other, the bottom-right corners in the second.
    void Edge(std::uint32_t topLeft, std::uint32_t bottomRight)
    {
        for (int x = 0; x < width_; ++x) {
            Set(x, 0, topLeft);
            Set(x, height_ - 1, bottomRight);
        }
        for (int y = 0; y < height_; ++y) {
            Set(0, y, topLeft);
            Set(width_ - 1, y, bottomRight);
        }
        Set(width_ - 1, 0, bottomRight);
        Set(0, height_ - 1, bottomRight);
    }

    // Copies the picture's opaque pixels with (left, top) as its corner.
    void Picture(const XpmImage& picture, int left, int top)
    {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (const std::uint32_t pixel = picture.Pixel(x, y); pixel >> 24 == 0xFF)
                    Set(left + x, top + y, pixel & 0xFFFFFF);
    }

    // Every exactly black, opaque pixel of the picture in `colour`.
    void BlackPixels(const XpmImage& picture, int left, int top, std::uint32_t colour)
    {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.Pixel(x, y) == 0xFF000000u)
                    Set(left + x, top + y, colour);
    }

    std::vector<std::uint32_t> Take() { return std::move(pixels_); }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace

std::vector<std::uint32_t> PaintButtonFace(int width, int height, const XpmImage& picture,
                                           const ButtonColours& colours, const ButtonState& state,
                                           std::vector<std::uint32_t> behind)
{
    Canvas canvas(width, height, colours.face, std::move(behind));
    // Centred inside the one-pixel edge: at (3, 3) in a 22 x 22 button.
    const int left = (width - picture.width) / 2;
    const int top = (height - picture.height) / 2;
    if (!state.enabled) {
        // Engraved: the highlight one pixel right and down, the shadow on top.
        canvas.BlackPixels(picture, left + 1, top + 1, colours.highlight);
        canvas.BlackPixels(picture, left, top, colours.shadow);
        return canvas.Take();
    }
    const XpmImage shown = WithTransparentColor(picture);
    if (state.pressed) {
        canvas.Edge(colours.shadow, colours.highlight);
        canvas.Picture(shown, left + 1, top + 1);
        return canvas.Take();
    }
    if (state.hovered)
        canvas.Edge(colours.highlight, colours.shadow);
    canvas.Picture(shown, left, top);
    return canvas.Take();
}
