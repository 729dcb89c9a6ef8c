#include "vcl/exceptions.h"

#include <dlfcn.h>

namespace {

// The address of the code that raised the error, relative to the start of the
// image it lies in. Taken from the constructor's caller, which is the throw
// site or a derived constructor inlined into it.
std::uintptr_t OffsetInModule(const void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return 0;
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

} // namespace

Exception::Exception(const std::string& message)
    : std::runtime_error(message)
    , message_(message)
    , moduleOffset_(OffsetInModule(__builtin_return_address(0)))
{
}
