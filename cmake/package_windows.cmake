# The Windows build's package: `cpack -G ZIP` in the build folder makes
# candles-<version>-win64.zip (or -win32), one folder that runs where it is
# unpacked, laid out as the build folder is:
#   bin/candles.exe, bin/imgconv.exe   the demo and the image tool, linked
#                                      statically (no DLL but the system's)
#   bin/*.shd                          the shaders, beside the demo
#   Models/, Textures/                 the generated assets (../ from bin/)
foreach(program candles imgconv)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/candles/scene/lighting.shd ${PROJECT_SOURCE_DIR}/candles/scene/GaussianBlur.shd
  DESTINATION bin)
install(DIRECTORY ${PROJECT_BINARY_DIR}/Models ${PROJECT_BINARY_DIR}/Textures DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CANDLES_WINDOWS_SUFFIX win64)
else()
  set(CANDLES_WINDOWS_SUFFIX win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME candles)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "candles")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Real-time OpenGL candle demo and the demo framework it is built on")
set(CPACK_PACKAGE_FILE_NAME candles-${PROJECT_VERSION}-${CANDLES_WINDOWS_SUFFIX})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The debug information stays in the build folder.
set(CPACK_STRIP_FILES ON)
include(CPack)
