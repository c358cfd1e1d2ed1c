# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads).
# The static wxWidgets and expat come from the cache that
# scripts/install-windows-deps fills; ZARVO_WINDOWS_PREFIX names it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

if(NOT ZARVO_WINDOWS_PREFIX)
  set(ZARVO_WINDOWS_PREFIX "$ENV{HOME}/.cache/zarvo-windows/${triple}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${ZARVO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(wxWidgets_CONFIG_EXECUTABLE ${ZARVO_WINDOWS_PREFIX}/bin/wx-config)

# One executable needs no DLL beside it: the C and C++ runtimes go in too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# The static wxWidgets links zlib's static library; the program's own zlib
# calls must come from the same one, or both copies of inflate meet at link.
set(ZLIB_USE_STATIC_LIBS ON)
