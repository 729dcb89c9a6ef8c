#include "vcl/module_offset.h"

#include <dlfcn.h>

// Subtracts the load base of the image that dladdr finds holding the address.
std::uintptr_t OffsetInModule(const void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return 0;
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}
