#pragma once
// Line breaks as the text area holds them: CR LF, and nothing else.

#include <string>
#include <string_view>

// The bytes with every line break (CR LF, a lone CR, a lone LF) written as
// CR LF; every other byte unchanged. `isLeadByte` names the lead bytes of a
// double-byte code page: a lead byte and the byte after it are one character,
// so a CR or LF right behind a lead byte is no line break.
std::string NormalizeLineBreaks(std::string_view bytes, bool (*isLeadByte)(unsigned char) = nullptr);
// The same, giving back the very buffer when there is nothing to change, or
// when its capacity has room for the longer text (a file read into a buffer
// with some room to spare then needs no second buffer of its size).
std::string NormalizeLineBreaks(std::string&& bytes, bool (*isLeadByte)(unsigned char) = nullptr);
