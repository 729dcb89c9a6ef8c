#pragma once
// What a confirmed font dialog changes in a font. Include before <windows.h>.

#include "vcl/font.h"

#include <windows.h>

#include <string>

// What the user did in a confirmed font dialog.
struct FontDialogChoice {
    LOGFONTW font{};           // the description the dialog returned
    COLORREF color = 0;        // the colour of its colour list
    bool colorPicked = false;  // an entry of the colour list was picked
    bool scriptPicked = false; // an entry of the script list was picked
    std::wstring startFace;    // the face the dialog started on
};

// `font` as the confirmed dialog leaves it: the face, height and style it
// shows; its script only when picked or when another face was chosen (case
// aside); its colour, made plain, only when picked; the pitch never.
TFont ConfirmedFont(TFont font, const FontDialogChoice& choice);

// A face as a font name: UTF-8 of at most MaxFontNameLength bytes, cut
// between characters so the name stays valid UTF-8.
std::string FontName(std::wstring_view face);
