#include "vcl/form_builder.h"

#include "vcl/exceptions.h"
#include "vcl/win32/wide_text.h"

#include <windows.h>

// The definitions are compiled into the program as RCDATA resources named
// after the form's class in capitals ("TFORM1").
std::string LoadFormResource(const std::string& name)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, ToWide(name).c_str(), MAKEINTRESOURCEW(10));
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        throw EFormError("Resource " + name + " not found");
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}
