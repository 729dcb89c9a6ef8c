#pragma once
// How the settings of TOpenDialog and TSaveDialog are spelled for the
// system's file dialog.

#include <string>
#include <string_view>

// "a|*.txt|b|*.myf" as the system's list "a\0*.txt\0b\0*.myf\0", which the
// string's own terminator closes with the second NUL. A description
// without a pattern after it is left out; an empty filter gives "".
std::wstring FilterList(std::string_view filter);

// The extension the system adds to a name typed without one: "*.myf" and
// ".myf" give "myf"; a pattern with wildcards after its dot ("*.*") none.
std::wstring DefaultExtension(std::string_view defaultExt);
