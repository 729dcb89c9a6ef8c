#pragma once
// The application title, formed once from the file the process was started
// from: the name after the last folder separator, cut before its first full
// stop, every character after the first in lower case.

#include <string>

std::string ApplicationTitleFromPath(const std::string& path);

// The full path of this process's executable, as the system knows it (not
// argv[0], which the starter may set to anything).
std::string ExecutablePath();
