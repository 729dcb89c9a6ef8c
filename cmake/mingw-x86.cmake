# Cross-building the Windows program (x86) with Debian's MinGW-w64, the
# POSIX-threads variant (std::thread and std::async need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The text engine's bulk searches use SSE2, which every processor that runs
# a supported 32-bit Windows has (Windows 8 and later require it).
set(CMAKE_CXX_FLAGS_INIT "-msse2")
# Every processor Windows still runs on has SSE2; the text engine's scans
# use it as the 64-bit build does.
set(CMAKE_C_FLAGS_INIT "-msse2")
set(CMAKE_CXX_FLAGS_INIT "-msse2")
