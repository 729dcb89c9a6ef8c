// Code-page conversion: decoding then encoding gives every byte string back
// (with CR LF paragraphs: every one without a lone CR or LF), in every code
// page.

#include "vcl/code_page.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool HasLoneBreak(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
            return true;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const names[] = {"UTF-8", "windows-1251", "KOI8-R", "ISO-8859-5", "windows-1252", "IBM866"};
    const CodePage& page = *FindCodePage(names[data[0] % 6]);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (page.Encode(page.Decode(bytes, LineBreaks::Keep), LineBreaks::Keep) != bytes)
        std::abort();
    if (!HasLoneBreak(bytes) &&
        page.Encode(page.Decode(bytes, LineBreaks::Paragraphs), LineBreaks::Paragraphs) != bytes)
        std::abort();
    return 0;
}
