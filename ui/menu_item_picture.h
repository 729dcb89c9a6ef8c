#pragma once
// The one question about pictures that TMenuItem's shared code asks its back
// end; both answer it from the compiled-in catalog (picture_catalog.h).

#include <string>

// True when a compiled-in picture is named `name`.
bool MenuPictureExists(const std::string& name);
