# Cross-compiling for Windows with Debian's mingw-w64, posix thread model
# (std::thread and std::mutex need it). Programs link statically, so none
# needs a DLL beyond the system's. Configure with
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake ...
# Libraries built for the target (libpng, GoogleTest) are found under the
# folders in CMAKE_PREFIX_PATH; the programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CANDLES_MINGW_TRIPLE x86_64-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
