#include "app/win32/application_title.h"

#include "vcl/win32/wide_text.h"

#include <windows.h>

#include <vector>

std::string ApplicationTitleFromPath(const std::string& path)
{
    std::wstring name = ToWide(path);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.find(L'.'));
    if (name.empty())
        return {};
    // The first character keeps its case; a character outside the basic
    // plane takes two code units.
    const std::size_t first = IS_HIGH_SURROGATE(name[0]) && name.size() > 1 ? 2 : 1;
    CharLowerBuffW(name.data() + first, static_cast<DWORD>(name.size() - first));
    return FromWide(name);
}

std::string ExecutablePath()
{
    // Paths may be longer than MAX_PATH; the buffer grows until the name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return FromWide({buffer.data(), length});
        buffer.resize(buffer.size() * 2);
    }
}
