#pragma once
// The one file format: the text area's bytes exactly, CR LF line breaks, no
// header or trailer. Every failure is raised as the component layer's error
// with the message the user sees.

#include <string>
#include <string_view>

class TMemo;

// Writes the whole text of `memo` to `fileName`, creating or replacing it.
// EFCreateError when the file cannot be created, EWriteError when the write
// fails.
void SaveTextFile(const TMemo& memo, const std::string& fileName);

// Replaces the whole text of `memo` with the file's text, every line break
// made CR LF and the text cut at its first NUL. Leaves the memo untouched
// when the text would not change. EFOpenError when the file cannot be
// opened; EInvalidOperation when the memo cannot hold the text.
void LoadTextFile(TMemo& memo, const std::string& fileName);

// The bytes with every line break (CR LF, a lone CR, a lone LF) written as
// CR LF; every other byte unchanged.
std::string NormalizeLineBreaks(std::string_view bytes);

// The system's description of an error number, without trailing blanks,
// control characters and full stops.
std::string SystemErrorText(int error);

// The name made absolute against the working folder and cleaned of "." and
// "..", symbolic links left as they are.
std::string ExpandFileName(const std::string& name);
