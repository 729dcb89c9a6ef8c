#pragma once
// How a toolbar button looks, worked out as plain pixels so that the window
// code only copies them to the screen: no edge at rest, a raised edge under
// the pointer, a sunken edge with the picture moved one pixel while pressed,
// and an engraved grey copy of the picture's black pixels while disabled.

#include "ui/xpm_image.h"

#include <cstdint>
#include <vector>

// The colours of the face and its edges, 0x00RRGGBB.
struct ButtonColours {
    std::uint32_t face = 0;
    std::uint32_t highlight = 0;
    std::uint32_t shadow = 0;
};

struct ButtonState {
    bool enabled = true;
    bool pressed = false;  // the left button is down and the pointer is over it
    bool hovered = false;
};

// The button's pixels (0x00RRGGBB, rows from the top), `picture` being the
// picture as read (its transparent colour is left out here). The button is
// flat and fills nothing: `behind` (width x height pixels) is what its
// parent shows there, and every pixel the edge and the picture leave alone
// keeps it; without it those pixels take the face colour.
std::vector<std::uint32_t> PaintButtonFace(int width, int height, const XpmImage& picture,
                                           const ButtonColours& colours, const ButtonState& state,
                                           std::vector<std::uint32_t> behind = {});
