#include "vcl/font.h"

std::string CutFontName(std::string name)
{
    if (name.size() <= MaxFontNameLength)
        return name;
    std::size_t end = MaxFontNameLength;
    // Back to the first byte of the character the cut would split.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    name.resize(end);
    return name;
}
