// Loaded into the program under test (LD_PRELOAD) to make reading one file
// slow: each pread of a file whose path contains LISTOK_SLOW_READ waits
// LISTOK_SLOW_READ_MS (100 by default) first, so an Open of a few MiB lasts
// long enough for its progress window, whatever the machine's speed.

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);

bool IsSlow(int fd)
{
    const char* slow = std::getenv("LISTOK_SLOW_READ");
    if (slow == nullptr || *slow == '\0')
        return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    return std::strstr(target, slow) != nullptr;
}

ssize_t SlowRead(const char* name, int fd, void* buffer, size_t count, off_t offset)
{
    static PreadFunction real = nullptr;
    if (real == nullptr)
        real = reinterpret_cast<PreadFunction>(::dlsym(RTLD_NEXT, name));
    if (IsSlow(fd)) {
        const char* wait = std::getenv("LISTOK_SLOW_READ_MS");
        ::usleep(static_cast<useconds_t>((wait != nullptr ? std::atoi(wait) : 100) * 1000));
    }
    return real(fd, buffer, count, offset);
}

} // namespace

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    return SlowRead("pread", fd, buffer, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset)
{
    return SlowRead("pread64", fd, buffer, count, offset);
}
