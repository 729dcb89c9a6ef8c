// Finding a code page by name, and the rule that picks the system's one
// from what the locale says (each platform asks it in system_code_page.cpp).
// The conversions live in code_page_utf8.cpp and code_page_single_byte.cpp.

#include "vcl/code_page.h"
#include "vcl/code_page_internal.h"

#include <atomic>

using codepage_detail::kSingleByteTableCount;
using codepage_detail::kSingleByteTables;
using codepage_detail::SingleByteInstance;
using codepage_detail::Utf8Instance;

namespace {

#if defined(LISTOK_CODEPAGE_SIMD)
// Cleared only by tests, to reach the paths for processors without SSSE3.
std::atomic<bool> ssse3Allowed{true};
#endif

// The name with ASCII letters lowered and '-' and '_' dropped, which is how
// the tables' spellings are stored.
std::string Normalized(std::string_view name)
{
    std::string result;
    result.reserve(name.size());
    for (const char c : name) {
        if (c == '-' || c == '_')
            continue;
        result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return result;
}

// True when `word` is one of the space-separated words of `words`.
bool ListHas(std::string_view words, std::string_view word)
{
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        if (words.substr(0, space) == word)
            return true;
        if (space == std::string_view::npos)
            break;
        words.remove_prefix(space + 1);
    }
    return false;
}

// The fallback when the locale names no code page we know.
const CodePage& DefaultCodePage()
{
    return *FindCodePage("windows-1251");
}

// The codeset part of a locale name: after the first '.', up to '@'.
std::string_view CodesetOfLocaleName(std::string_view name)
{
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return {};
    name.remove_prefix(dot + 1);
    return name.substr(0, name.find('@'));
}

}  // namespace

#if defined(LISTOK_CODEPAGE_SIMD)
bool codepage_detail::UseSsse3()
{
    static const bool present = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return present && ssse3Allowed.load(std::memory_order_relaxed);
}

void codepage_detail::AllowSsse3(bool allowed)
{
    ssse3Allowed.store(allowed, std::memory_order_relaxed);
}
#endif

std::u16string CodePage::Decode(std::string_view bytes, LineBreaks breaks) const
{
    std::u16string text(DecodedLength(bytes, breaks), u'\0');
    Decode(bytes, text.data(), breaks);
    return text;
}

std::string CodePage::Encode(std::u16string_view text, LineBreaks breaks) const
{
    std::string bytes(EncodedLength(text, breaks), '\0');
    Encode(text, bytes.data(), breaks);
    return bytes;
}

const CodePage& Utf8CodePage()
{
    return Utf8Instance();
}

const CodePage* FindCodePage(std::string_view codesetName)
{
    const std::string name = Normalized(codesetName);
    if (name.empty())
        return nullptr;
    if (name == "utf8")
        return &Utf8Instance();
    for (std::size_t i = 0; i < kSingleByteTableCount; ++i)
        if (ListHas(kSingleByteTables[i].spellings, name))
            return &SingleByteInstance(i);
    return nullptr;
}

const CodePage& CodePageForLocale(const char* setlocaleResult, const char* codeset,
                                  const char* envLocaleName)
{
    std::string_view name;
    if (setlocaleResult != nullptr)
        name = codeset != nullptr ? codeset : "";
    else if (envLocaleName != nullptr)
        name = CodesetOfLocaleName(envLocaleName);
    const CodePage* found = FindCodePage(name);
    return found != nullptr ? *found : DefaultCodePage();
}
