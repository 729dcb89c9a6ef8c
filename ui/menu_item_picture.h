#pragma once
// The one question about pictures that TMenuItem's shared code asks its back
// end: each back end keeps its compiled-in pictures its own way (the Qt
// resources, or the decoded catalog on Windows) and answers it from there.

#include <string>

// True when a compiled-in picture is named `name`.
bool MenuPictureExists(const std::string& name);
