#pragma once
// UTF-8 (the program's strings) to and from UTF-16 (the W functions of the
// Win32 API). Only the Win32 back end includes this header.

#include <string>
#include <string_view>

// The UTF-16 text of UTF-8 bytes; a malformed sequence becomes U+FFFD.
std::wstring ToWide(std::string_view utf8);

// The UTF-8 text of UTF-16 code units; a lone surrogate becomes U+FFFD.
std::string FromWide(std::wstring_view wide);
