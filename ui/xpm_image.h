#pragma once
// The program's pictures are XPM images compiled in as C arrays; this reads
// one into plain pixels, with no toolkit's help, for both back ends.

#include <cstddef>
#include <cstdint>
#include <vector>

struct XpmImage {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, row by row from the top; "None" is 0 (transparent black).
    std::vector<std::uint32_t> pixels;

    // The pixel at (x, y); both must lie inside the picture.
    std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Decodes the strings of an XPM array (values line, colours, pixel rows).
// Colours are "#RRGGBB" or "None". Throws std::invalid_argument saying which
// line is malformed.
XpmImage ReadXpm(const char* const* lines, std::size_t count);

// The picture with every pixel of its bottom-left pixel's colour made
// transparent (0): the toolbar's rule for the pictures' background.
XpmImage WithTransparentColor(XpmImage picture);
