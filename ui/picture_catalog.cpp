/*
 * Gives each compiled-in XPM picture a name and decodes it with ReadXpm the first time FindPicture
 * asks for it. The decoded image is kept in a map inside the function, so later calls for the same
 * name return the same object.
 */
#include "ui/picture_catalog.h"

#include <array>
#include <iterator>
#include <map>
#include <string>

// Each defines `static const char* const <name>_xpm[]`.
#include "ui/pictures/center.xpm"
#include "ui/pictures/color.xpm"
#include "ui/pictures/exit.xpm"
#include "ui/pictures/font.xpm"
#include "ui/pictures/left.xpm"
#include "ui/pictures/mainicon.xpm"
#include "ui/pictures/new.xpm"
#include "ui/pictures/open.xpm"
#include "ui/pictures/right.xpm"
#include "ui/pictures/save.xpm"

namespace {

struct CompiledPicture {
    std::string_view name;
    const char* const* lines;
    std::size_t count;
};

// #name gives the lookup string and std::size counts the lines. For example, LISTOK_PICTURE(open)
// pairs "open" with open_xpm and its line count.
#define LISTOK_PICTURE(name) CompiledPicture{#name, name##_xpm, std::size(name##_xpm)}

constexpr std::array compiledPictures{
    LISTOK_PICTURE(center), LISTOK_PICTURE(color), LISTOK_PICTURE(exit),  LISTOK_PICTURE(font),
    LISTOK_PICTURE(left),   LISTOK_PICTURE(mainicon), LISTOK_PICTURE(new), LISTOK_PICTURE(open),
    LISTOK_PICTURE(right),  LISTOK_PICTURE(save),
};

#undef LISTOK_PICTURE

} // namespace

const XpmImage* FindPicture(std::string_view name)
{
    // Decoded on first use and kept: the pictures never change.
    static std::map<std::string, XpmImage, std::less<>> decoded;
    // std::less<> lets the string_view be looked up directly, without building a std::string.
    if (const auto found = decoded.find(name); found != decoded.end())
        return &found->second;
    for (const CompiledPicture& picture : compiledPictures)
        if (picture.name == name)
            return &decoded.emplace(std::string(name), ReadXpm(picture.lines, picture.count)).first->second;
    // An unknown name is not remembered, so each such call scans the list again.
    return nullptr;
}
