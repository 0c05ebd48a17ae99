# Cross-builds the Windows programs with Debian's mingw-w64 (posix threads,
# so std::thread and std::mutex work) and runs them, and the tests, under
# Wine:
#   cmake -S . -B build-windows --toolchain cmake/windows-x64-mingw.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry the C++ runtime and the thread library inside, so the
# unpacked zip needs no DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(PELMORA_WINE /usr/lib/wine/wine64)
# Under Wine, through a runner that runs a program once more when Wine ends
# it silently before it starts (see the runner).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
