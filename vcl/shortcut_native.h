#pragma once
// The one part of a shortcut's text that each back end supplies itself.
// Not for users outside the component layer.

#include <string>

// The name of a punctuation, lock or numeric-pad key by its virtual-key code,
// as the desktop writes it (the Linux build asks the toolkit; the Windows
// build holds the same names); empty when the key has none.
std::string DesktopKeyName(unsigned key);
