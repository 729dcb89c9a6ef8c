/*
 * Converts TOpenDialog's Filter and DefaultExt strings into the wide-string forms the system file
 * dialog expects.
 */
#include "ui/win32/file_dialog_settings.h"

#include "vcl/win32/wide_text.h"

#include <vector>

namespace {

std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        // When no bar is left, the substring runs to the end of the text, so "a||" splits into
        // "a", "" and "".
        fields.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos)
            return fields;
        start = bar + 1;
    }
}

} // namespace

std::wstring FilterList(std::string_view filter)
{
    if (filter.empty())
        return {};
    const std::vector<std::string_view> fields = Fields(filter);
    std::wstring list;
    // Fields are taken as description and pattern pairs; with an odd count, as in "a|*.txt|b", the
    // last description is dropped.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        list += ToWide(fields[i]) + L'\0';
        list += ToWide(fields[i + 1]) + L'\0';
    }
    return list;
}

std::wstring DefaultExtension(std::string_view defaultExt)
{
    if (!defaultExt.empty() && defaultExt.front() == '*')
        defaultExt.remove_prefix(1);
    if (!defaultExt.empty() && defaultExt.front() == '.')
        defaultExt.remove_prefix(1);
    // Once the leading star and dot are gone, "*.*" leaves "*", which still contains a wildcard,
    // so no extension is returned.
    if (defaultExt.find_first_of("*?") != std::string_view::npos)
        return {};
    return ToWide(defaultExt);
}
