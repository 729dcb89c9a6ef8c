#pragma once
// The one file format: the text area's bytes exactly, CR LF line breaks, no
// header or trailer. Every failure is raised as the component layer's error
// with the message the user sees.

#include "engine/normalize_line_breaks.h"

#include <string>
#include <string_view>

class TMemo;

// Writes the whole text of `memo` to `fileName`, creating or replacing it;
// the old content survives a failed write. EFCreateError when the file
// cannot be created or replaced, EWriteError when writing fails.
void SaveTextFile(const TMemo& memo, const std::string& fileName);

// Replaces the whole text of `memo` with the file's text, every line break
// made CR LF and the text cut at its first NUL; leaves the memo untouched
// (caret, selection, scroll, undo) when the text would not change.
// EFOpenError when the file cannot be opened, EReadError when it delivers
// less than its size, EInvalidOperation when the memo cannot hold the text;
// the memo keeps its text on every failure.
void LoadTextFile(TMemo& memo, const std::string& fileName);
