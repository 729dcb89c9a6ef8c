/*
 * Decodes XPM arrays in three passes over the lines. The values line gives width, height, colour
 * count and characters per pixel. The next colour-count lines map each key of that many characters
 * to a colour, and the remaining lines are pixel rows looked up in that map. Each failure throws
 * std::invalid_argument through Malformed, and WithTransparentColor then works on the decoded
 * pixels alone.
 */
#include "ui/xpm_image.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Malformed(std::size_t line, const std::string& what)
{
    throw std::invalid_argument("XPM line " + std::to_string(line + 1) + ": " + what);
}

struct Header {
    int width = 0;
    int height = 0;
    int colours = 0;
    int charsPerPixel = 0;
};

Header ReadHeader(const char* line)
{
    Header header;
    std::istringstream values(line);
    // Only the first four values are read; anything after them on the line is ignored.
    if (!(values >> header.width >> header.height >> header.colours >> header.charsPerPixel) || header.width <= 0 ||
        header.height <= 0 || header.colours <= 0 || header.charsPerPixel <= 0)
        Malformed(0, "expected width, height, colour count and characters per pixel");
    return header;
}

// "#RRGGBB" as opaque 0xFFRRGGBB; "None" as 0.
std::uint32_t ReadColour(std::string_view value, std::size_t line)
{
    if (value == "None" || value == "none")
        return 0;
    if (value.size() != 7 || value[0] != '#')
        Malformed(line, "colour '" + std::string(value) + "' is neither #RRGGBB nor None");
    std::uint32_t rgb = 0;
    for (char digit : value.substr(1)) {
        // Each digit appears twice in this string, upper case then lower case, and at % 16 maps
        // both spellings to one value: 'A' at 10 and 'a' at 26 both give 10. "#1A2b3C" becomes
        // 0xFF1A2B3C.
        const std::string_view hex = "0123456789ABCDEF0123456789abcdef";
        const std::size_t at = hex.find(digit);
        if (at == std::string_view::npos)
            Malformed(line, "colour '" + std::string(value) + "' has a non-hex digit");
        rgb = rgb << 4 | static_cast<std::uint32_t>(at % 16);
    }
    // The opaque alpha byte keeps black (#000000 to 0xFF000000) apart from None (0).
    return 0xFF000000u | rgb;
}

// The visual colour ("c") of a colour line, after its key characters.
std::uint32_t ReadColourLine(std::string_view rest, std::size_t line)
{
    std::istringstream words{std::string(rest)};
    std::string word;
    // Words are scanned for "c" followed by a value; other keys are skipped and the first "c"
    // wins. A "c" that ends the line falls through to Malformed.
    while (words >> word)
        if (word == "c" && words >> word)
            return ReadColour(word, line);
    Malformed(line, "no 'c' colour");
}

} // namespace

XpmImage ReadXpm(const char* const* lines, std::size_t count)
{
    if (count == 0)
        Malformed(0, "no values line");
    const Header header = ReadHeader(lines[0]);
    const auto cpp = static_cast<std::size_t>(header.charsPerPixel);
    // Every line is counted before any is indexed. A 16×16 picture with 4 colours needs 1 + 4 + 16
    // = 21 lines.
    if (count < 1 + static_cast<std::size_t>(header.colours) + static_cast<std::size_t>(header.height))
        Malformed(count, "fewer lines than the values line announces");
    std::map<std::string, std::uint32_t, std::less<>> colours;
    for (int i = 0; i < header.colours; ++i) {
        const std::size_t at = 1 + static_cast<std::size_t>(i);
        const std::string_view line = lines[at];
        if (line.size() < cpp)
            Malformed(at, "shorter than its key");
        // A key given twice keeps the colour of its later line.
        colours[std::string(line.substr(0, cpp))] = ReadColourLine(line.substr(cpp), at);
    }
    XpmImage image{header.width, header.height, {}};
    image.pixels.reserve(static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height));
    for (int y = 0; y < header.height; ++y) {
        const std::size_t at = 1 + static_cast<std::size_t>(header.colours + y);
        const std::string_view row = lines[at];
        // Width is checked in characters: 16 pixels at 2 characters per pixel need a row of 32.
        if (row.size() != cpp * static_cast<std::size_t>(header.width))
            Malformed(at, "row is not " + std::to_string(header.width) + " pixels wide");
        for (std::size_t x = 0; x < row.size(); x += cpp) {
            // The std::less<> comparator lets the string_view key be looked up without building a
            // std::string.
            const auto colour = colours.find(row.substr(x, cpp));
            if (colour == colours.end())
                Malformed(at, "pixel '" + std::string(row.substr(x, cpp)) + "' has no colour");
            image.pixels.push_back(colour->second);
        }
    }
    return image;
}

XpmImage WithTransparentColor(XpmImage picture)
{
    if (picture.pixels.empty())
        return picture;
    // The key colour is the bottom-left pixel, (0, height - 1). Every pixel equal to it, wherever
    // it lies, becomes 0, and an empty picture is returned unchanged.
    const std::uint32_t transparent = picture.Pixel(0, picture.height - 1);
    for (std::uint32_t& pixel : picture.pixels)
        if (pixel == transparent)
            pixel = 0;
    return picture;
}
