#pragma once
// UTF-8 (the program's strings) to and from UTF-16 (the W functions of the
// Win32 API); or, where a code page is named, that code page's bytes (the
// ANSI code page, CP_ACP, for what an ANSI window holds). Only the Win32
// back end includes this header.

#include <string>
#include <string_view>

// CP_UTF8, without <windows.h> here.
constexpr unsigned Utf8CodePageId = 65001;

// The UTF-16 text of the bytes; a malformed sequence becomes U+FFFD.
std::wstring ToWide(std::string_view bytes, unsigned codePage = Utf8CodePageId);

// The bytes of UTF-16 code units; a lone surrogate becomes U+FFFD in UTF-8,
// and what an ANSI code page cannot hold its default character.
std::string FromWide(std::wstring_view wide, unsigned codePage = Utf8CodePageId);
