# Cross build for 32-bit Windows with MinGW-w64.
#
# Thread model: the posix-model compilers. GoogleTest needs std::thread and
# std::mutex, which the win32-model GCC lacks. Product code itself starts and
# joins its threads through the Win32 owners in platform/ (thread handles and
# exit codes are part of how the player talks about its workers).
#
# Everything links fully static, so no produced module needs a MinGW runtime
# DLL next to it; tests/check_imports.sh verifies that.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test executables run through Wine in the build's private prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/world/winerun")
