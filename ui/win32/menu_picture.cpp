// First: the component layer's font names clash with macros of the
// system's headers that the others bring.
#include "vcl/win32/gdi_bridge.h"

#include "ui/picture_catalog.h"
#include "ui/win32/menu_picture.h"

#include <map>
#include <set>

namespace {

// A picture as a bitmap whose left-out pixels all have one colour, `key`,
// which no pixel that is drawn has; made once and kept for the program's
// life.
struct KeyedPicture {
    HBITMAP bitmap = nullptr;
    COLORREF key = 0;
    int width = 0;
    int height = 0;
};

// The picture's own transparent colour (its bottom-left pixel) when it is a
// colour, else the first one that no drawn pixel has.
std::uint32_t KeyColour(const XpmImage& shown, const XpmImage& picture)
{
    const std::uint32_t corner = picture.Pixel(0, picture.height - 1);
    if (corner >> 24 != 0)
        return corner & 0xFFFFFF;
    std::set<std::uint32_t> used;
    for (std::uint32_t pixel : shown.pixels)
        if (pixel >> 24 != 0)
            used.insert(pixel & 0xFFFFFF);
    std::uint32_t key = 0xFF00FF;
    while (used.count(key) != 0)
        ++key;
    return key;
}

KeyedPicture MakeKeyedPicture(const XpmImage& picture)
{
    const XpmImage shown = WithTransparentColor(picture);
    const std::uint32_t key = KeyColour(shown, picture);
    const BITMAPINFO info = TopDownPixelFormat(shown.width, shown.height);
    void* bits = nullptr;
    KeyedPicture keyed;
    keyed.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (keyed.bitmap == nullptr)
        return keyed;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < shown.pixels.size(); ++i)
        pixels[i] = shown.pixels[i] >> 24 != 0 ? shown.pixels[i] & 0xFFFFFF : key;
    keyed.key = RGB(key >> 16 & 0xFF, key >> 8 & 0xFF, key & 0xFF);
    keyed.width = shown.width;
    keyed.height = shown.height;
    return keyed;
}

const KeyedPicture* KeyedPictureOf(const XpmImage* picture)
{
    static std::map<const XpmImage*, KeyedPicture> made;
    auto found = made.find(picture);
    if (found == made.end())
        found = made.emplace(picture, MakeKeyedPicture(*picture)).first;
    return found->second.bitmap != nullptr ? &found->second : nullptr;
}

// The picture of each row that shows one, by the row's data.
std::map<ULONG_PTR, const XpmImage*>& RowPictures()
{
    static std::map<ULONG_PTR, const XpmImage*> pictures;
    return pictures;
}

const XpmImage* PictureOfRow(ULONG_PTR row)
{
    const auto found = RowPictures().find(row);
    return found != RowPictures().end() ? found->second : nullptr;
}

void Draw(const DRAWITEMSTRUCT& row, const XpmImage& picture)
{
    const KeyedPicture* keyed = KeyedPictureOf(&picture);
    if (keyed == nullptr)
        return;
    // Centred in the place the menu keeps for it.
    const int left = (row.rcItem.left + row.rcItem.right - keyed->width) / 2;
    const int top = (row.rcItem.top + row.rcItem.bottom - keyed->height) / 2;
    HDC memory = CreateCompatibleDC(row.hDC);
    if (memory == nullptr)
        return;
    const HGDIOBJ old = SelectObject(memory, keyed->bitmap);
    GdiTransparentBlt(row.hDC, left, top, keyed->width, keyed->height, memory, 0, 0, keyed->width, keyed->height,
                      keyed->key);
    SelectObject(memory, old);
    DeleteDC(memory);
}

} // namespace

bool SetMenuRowPicture(MENUITEMINFOW& item, ULONG_PTR row, std::string_view name)
{
    const XpmImage* picture = FindPicture(name);
    if (picture == nullptr)
        return false;
    RowPictures()[row] = picture;
    item.fMask |= MIIM_BITMAP;
    item.hbmpItem = HBMMENU_CALLBACK;
    return true;
}

bool DrawMenuRowPicture(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    if (message == WM_MEASUREITEM) {
        auto* row = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        const XpmImage* picture = row->CtlType == ODT_MENU ? PictureOfRow(row->itemData) : nullptr;
        if (picture == nullptr)
            return false;
        // Two pixels on either side keep the caption off the picture.
        row->itemWidth = static_cast<UINT>(picture->width + 4);
        row->itemHeight = static_cast<UINT>(picture->height);
        result = TRUE;
        return true;
    }
    if (message == WM_DRAWITEM) {
        const auto* row = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const XpmImage* picture = row->CtlType == ODT_MENU ? PictureOfRow(row->itemData) : nullptr;
        if (picture == nullptr)
            return false;
        Draw(*row, *picture);
        result = TRUE;
        return true;
    }
    return false;
}
