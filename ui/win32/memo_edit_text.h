#pragma once
// The text of an ANSI multi-line EDIT control as bytes of the system code
// page, byte for byte: the control was made with CreateWindowExA, so the
// ANSI messages hand over exactly what it holds.

#include <windows.h>

#include <cstddef>
#include <string>

// Length of the whole text in bytes.
std::size_t EditTextLength(HWND edit);
// The whole text; the bytes the control holds, CR LF included.
std::string EditText(HWND edit);
// Makes the bytes in front of the first NUL of `bytes` the whole text: caret
// at the start, first line at the top, nothing to undo. False when the
// control could not take the text (it ran out of memory).
bool SetEditText(HWND edit, const char* bytes);
// Where the selection starts and ends, in bytes from the start of the text.
void EditSelection(HWND edit, std::size_t& start, std::size_t& end);
