// The form reader on any text: it parses or refuses with EFormError, whose
// message names a place; nothing else may come out of it.

#include "vcl/exceptions.h"
#include "vcl/form_parser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        formdef::ParseFormDefinition(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EFormError& error) {
        if (error.Message().rfind("Line ", 0) != 0)
            std::abort();
    }
    return 0;
}
