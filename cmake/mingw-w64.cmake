# Cross-builds the Windows program (x86-64) on Debian with the
# g++-mingw-w64-x86-64 package:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
# The posix thread model's compiler, whose C++ runtime has std::thread
# and friends; the program is linked statically, so the runtime is inside
# quelmir.exe.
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

# The tests run the Windows programs through wine where it is installed.
find_program(QUELMIR_WINE wine)
if(QUELMIR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUELMIR_WINE})
endif()
