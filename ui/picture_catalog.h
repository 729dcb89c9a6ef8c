#pragma once
// The program's own pictures, compiled in: the toolbar and menu pictures
// (16 x 16) and the application icon, by name ("new", "open", ...).

#include "ui/xpm_image.h"

#include <string_view>

// The decoded picture of that name; null when there is none.
const XpmImage* FindPicture(std::string_view name);
