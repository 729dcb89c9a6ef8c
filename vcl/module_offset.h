#pragma once
// Where a piece of code lies in the program's image, as an error report
// tells it ("at 0045A1F3").

#include <cstdint>

// The address relative to the start of the image it lies in; 0 when that
// cannot be told.
std::uintptr_t OffsetInModule(const void* address);
