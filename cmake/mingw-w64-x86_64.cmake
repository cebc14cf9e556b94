# SPDX-License-Identifier: MIT
# Cross-compiles for 64-bit Windows with Debian's mingw-w64. The POSIX-thread compilers, because
# GoogleTest needs std::thread and friends, which the win32-thread ones lack.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QPT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QPT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QPT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QPT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QPT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Without the run-time libraries linked in, an .exe does not start under Wine (exit code 53, no
# output): their DLLs are not on Wine's search path. The GUI build links them as DLLs instead, as
# the Qt DLLs do, so that its processes hold one C++ run-time library, not two
# (QPT_MINGW_SHARED_RUNTIME, the windows-gui preset).
if(NOT QPT_MINGW_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()
