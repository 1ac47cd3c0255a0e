# What the two mingw-w64 toolchain files share; CANDLES_MINGW_TRIPLE names
# the target (x86_64-w64-mingw32 or i686-w64-mingw32).
set(CMAKE_C_COMPILER ${CANDLES_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CANDLES_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CANDLES_MINGW_TRIPLE}-windres)

# The target's own headers and libraries (zlib from libz-mingw-w64-dev) and
# those under the prefix path (the folder libpng and GoogleTest were built
# into); programs such as the host's tools are taken from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${CANDLES_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libstdc++, libgcc or winpthread DLL to ship beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine: ctest and gtest_discover_tests go through it.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  if(CANDLES_MINGW_TRIPLE MATCHES "^x86_64" AND EXISTS /usr/lib/wine/wine64)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
  else()
    find_program(CANDLES_WINE wine)
    if(CANDLES_WINE)
      set(CMAKE_CROSSCOMPILING_EMULATOR ${CANDLES_WINE})
    endif()
  endif()
endif()
