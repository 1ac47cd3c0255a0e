# A 32-bit x86 Linux build with the build machine's multilib gcc or clang
# (-m32), against Debian's i386 libraries (libpng-dev:i386 and the like).
# A cross build: the programs that make the assets come from a native build
# (CANDLES_HOST_ASSETGEN), and the tests are listed when ctest starts.
# scripts/build-m32.sh configures with it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
# Flags set here, not on the command line: a -DCMAKE_CXX_FLAGS there would
# replace these and silently give a 64-bit build.
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
