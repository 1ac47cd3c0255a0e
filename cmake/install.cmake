# What `cmake --install` puts under the prefix P, and the Debian package made
# from it:
#   P/lib/libcandles_*.a            the libraries, one per layer
#   P/include/candles/<folder>/*.h  their headers (#include <candles/render/...>),
#                                   with the GL entry-point list gl_api.h expands,
#                                   and at the headers' earlier paths (shell/,
#                                   interaction/) one-line forwarders
#   P/lib/cmake/candles/            the CMake package: find_package(candles)
#   P/lib/pkgconfig/candles-*.pc    one pkg-config file per library
#   P/bin/candles, P/bin/imgconv    the demo and the image tool
#   P/share/candles/                the demo's shaders, model and textures, the
#                                   framework's font: the installed data folder
#   P/share/doc/candles/            the README, the licence, the guide, the
#                                   reference, the architecture, the benchmark
#                                   results and the examples
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(CANDLES_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Installed name -> target; the package names them candles::<name>.
set(CANDLES_PACKAGE_LIBRARIES
  core candles_core
  image candles_image
  render candles_render
  platform_sdl candles_platform_sdl
  platform_fake candles_platform_fake
  framework candles_framework
  model candles_model
  scene candles_scene
  gl_recorder candles_gl_recorder
)
set(exported)
while(CANDLES_PACKAGE_LIBRARIES)
  list(POP_FRONT CANDLES_PACKAGE_LIBRARIES name target)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  list(APPEND exported ${target})
endwhile()

install(TARGETS ${exported} EXPORT candlesTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS candles imgconv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(folder core image render platform framework scene)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/candles/${folder}/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/candles/${folder}
    FILES_MATCHING PATTERN "*.h" PATTERN "*.def" PATTERN "*_internal.h" EXCLUDE)
endforeach()

# The paths the headers had before the libraries were one folder per layer,
# each a one-line header that includes the file's new path, so a program
# written against that layout still builds.
set(CANDLES_MOVED_HEADERS
  shell/application.h framework/application.h
  shell/command_line.h framework/command_line.h
  shell/display_modes.h framework/display_modes.h
  shell/fake_platform.h platform/fake_platform.h
  shell/interrupt.h framework/interrupt.h
  shell/keys.h platform/keys.h
  shell/platform.h platform/platform.h
  shell/settings_store.h framework/settings_store.h
  shell/shell.h framework/shell.h
  interaction/demo.h framework/demo.h
  interaction/font.h framework/font.h
  interaction/frame_capture.h framework/frame_capture.h
  interaction/frame_graph.h framework/frame_graph.h
  interaction/input.h framework/input.h
  interaction/menu.h framework/menu.h
  interaction/overlay.h framework/overlay.h
  interaction/screenshot.h framework/screenshot.h
  interaction/timedemo_plot.h framework/timedemo_plot.h
  interaction/tokenizer.h framework/tokenizer.h
  interaction/tool_commands.h framework/tool_commands.h
  render/gl_application.h framework/gl_application.h
)
while(CANDLES_MOVED_HEADERS)
  list(POP_FRONT CANDLES_MOVED_HEADERS old new)
  set(forwarder ${PROJECT_BINARY_DIR}/moved_headers/candles/${old})
  file(WRITE ${forwarder} "#include <candles/${new}>\n")
  get_filename_component(folder ${old} DIRECTORY)
  install(FILES ${forwarder} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/candles/${folder})
endwhile()

set(CANDLES_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/candles)
install(FILES ${PROJECT_SOURCE_DIR}/candles/scene/lighting.shd ${PROJECT_SOURCE_DIR}/candles/scene/GaussianBlur.shd
  DESTINATION ${CANDLES_DATA_DESTINATION})
install(DIRECTORY ${PROJECT_BINARY_DIR}/Models ${PROJECT_BINARY_DIR}/Textures
  DESTINATION ${CANDLES_DATA_DESTINATION})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/docs/framework.md ${PROJECT_SOURCE_DIR}/docs/reference.md
              ${PROJECT_SOURCE_DIR}/docs/architecture.md ${PROJECT_SOURCE_DIR}/docs/benchmarks.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CANDLES_CMAKE_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/candles)
install(EXPORT candlesTargets NAMESPACE candles:: DESTINATION ${CANDLES_CMAKE_DESTINATION})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/candlesConfig.cmake.in
  ${PROJECT_BINARY_DIR}/candlesConfig.cmake
  INSTALL_DESTINATION ${CANDLES_CMAKE_DESTINATION}
  PATH_VARS CANDLES_DATA_DESTINATION)
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/candlesConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/candlesConfig.cmake
              ${PROJECT_BINARY_DIR}/candlesConfigVersion.cmake
  DESTINATION ${CANDLES_CMAKE_DESTINATION})

# pkg-config: the prefix is found from the .pc file's own place, so a copy
# installed with --prefix elsewhere still points at itself. Static
# libraries need their dependencies' flags at every link, so they are
# Requires, not Requires.private.
set(CANDLES_PKGCONFIG_DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH CANDLES_PKGCONFIG_TO_PREFIX
  /prefix/${CANDLES_PKGCONFIG_DESTINATION} /prefix)
# extra_libs: further link flags, such as -ldl.
function(candles_pkg_config name library description requires extra_libs)
  set(CANDLES_PC_NAME candles-${name})
  set(CANDLES_PC_LIBRARY ${library})
  set(CANDLES_PC_DESCRIPTION ${description})
  set(CANDLES_PC_REQUIRES ${requires})
  set(CANDLES_PC_EXTRA_LIBS_FLAGS)
  foreach(flag ${extra_libs})
    string(APPEND CANDLES_PC_EXTRA_LIBS_FLAGS " ${flag}")
  endforeach()
  configure_file(${CANDLES_CMAKE_DIR}/candles.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/candles-${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/candles-${name}.pc
    DESTINATION ${CANDLES_PKGCONFIG_DESTINATION})
endfunction()
candles_pkg_config(core candles_core "Vectors, strings, arrays, the error log and asset lookup" "" "")
candles_pkg_config(image candles_image "DDS, PNG, TGA, BMP and PCX images, conversions and mipmaps"
  "candles-core, libpng, zlib" "")
candles_pkg_config(render candles_render "The OpenGL entry points and the render device"
  "candles-image, candles-core" "")
candles_pkg_config(platform-sdl candles_platform_sdl "The SDL2 window system under the shell"
  "candles-core, sdl2" "-l${CMAKE_DL_LIBS}")
candles_pkg_config(framework candles_framework
  "The demo framework: shell, camera, console, menu, demos, overlay"
  "candles-render, candles-image, candles-core, candles-platform-sdl" "-pthread")
candles_pkg_config(model candles_model "The .omdl model format, without the framework"
  "candles-core" "")
candles_pkg_config(scene candles_scene "Drawn models, particle systems and the candle scene"
  "candles-model, candles-framework" "")

# cpack -G DEB in the build folder. The package installs under the prefix
# the tree was configured with (configure with -DCMAKE_INSTALL_PREFIX=/usr
# for a system package), so the data folder compiled into the libraries is
# the one the package fills.
set(CPACK_PACKAGE_NAME candles)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "candles")
set(CPACK_PACKAGE_CONTACT "candles maintainers <candles@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Real-time OpenGL candle demo and the demo framework it is built on")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libpng16-16, zlib1g, libgl1, libgl1-mesa-dri")
# For building against the static libraries and headers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-dev, libpng-dev, zlib1g-dev, pkg-config")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Debian wants the licence as /usr/share/doc/candles/copyright whatever the
# prefix: the script puts it into the package's tree after the install step,
# so a plain `cmake --install` writes nothing outside its prefix.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE CANDLES_LICENSE_TEXT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
set(CANDLES_COPYRIGHT_FILE ${PROJECT_BINARY_DIR}/copyright)
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb_copyright.cmake.in
  ${PROJECT_BINARY_DIR}/deb_copyright.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/deb_copyright.cmake)
include(CPack)
