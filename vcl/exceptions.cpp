#include "vcl/exceptions.h"

#include "vcl/module_offset.h"

Exception::Exception(const std::string& message)
    : std::runtime_error(message)
    , message_(message)
    // The constructor's caller is the throw site, or a derived constructor
    // inlined into it.
    , moduleOffset_(OffsetInModule(__builtin_return_address(0)))
{
}
