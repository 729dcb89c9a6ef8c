// The system code page on a POSIX system: the character set of the locale
// the environment names.

#include "vcl/code_page.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

// The first non-empty of LC_ALL, LC_CTYPE, LANG: what names the character
// set when the locale itself cannot be loaded. Null when all are empty.
const char* EnvironmentLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return nullptr;
}

} // namespace

const CodePage& SystemCodePage()
{
    // The environment's locale is read into a locale object of its own, so
    // the process's locale (which Qt may have changed) is neither consulted
    // nor touched.
    static const CodePage& chosen = [] () -> const CodePage& {
        const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
        if (environment == static_cast<locale_t>(nullptr))
            return CodePageForLocale(nullptr, nullptr, EnvironmentLocaleName());
        const CodePage& found = CodePageForLocale("", nl_langinfo_l(CODESET, environment), EnvironmentLocaleName());
        freelocale(environment);
        return found;
    }();
    return chosen;
}
