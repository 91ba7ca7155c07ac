# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX
# thread model, which std::thread needs). The libraries built for Windows
# lie in ZEB_WINDOWS_PREFIX (scripts/build-windows makes it); nothing of the
# build machine's own libraries or headers may be found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT ZEB_WINDOWS_PREFIX AND DEFINED ENV{ZEB_WINDOWS_PREFIX})
  set(ZEB_WINDOWS_PREFIX "$ENV{ZEB_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZEB_WINDOWS_PREFIX})
# try_compile projects need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZEB_WINDOWS_PREFIX)

# Programs are the build machine's; libraries, headers and packages are the
# target's only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

