#pragma once
// Shared by the file access code: the texts of its own failures.

#include <string>

// What a FIFO, socket or device named for a text file is said to be.
inline const std::string NotRegularFileText = "Not a regular file";

// "<what> "<full path>". <description>"
std::string FileFailure(const char* what, const std::string& name, const std::string& description);
