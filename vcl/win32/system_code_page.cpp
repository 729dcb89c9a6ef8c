// The system code page on Windows: the ANSI code page the system reports.

#include "vcl/code_page.h"

#include <windows.h>

#include <string>

const CodePage& SystemCodePage()
{
    static const CodePage& chosen = [] () -> const CodePage& {
        const UINT ansi = GetACP();
        // 65001 is UTF-8; the others are known by their number ("cp1251"),
        // and one without a table of ours falls back as a locale would.
        const std::string name = ansi == CP_UTF8 ? std::string("UTF-8") : "cp" + std::to_string(ansi);
        return CodePageForLocale("", name.c_str(), nullptr);
    }();
    return chosen;
}
