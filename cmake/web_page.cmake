# A program as a web page (Emscripten): bin/TARGET.html, written from
# cmake/web_page.html, loads TARGET.js and TARGET.wasm, and TARGET.data holds
# the files the program reads, each at the path it opens them by (the page
# starts it in /bin, so ../Models is /Models).
#   candles_web_page(TARGET [FILES SOURCE@/PATH ...] [DEPENDS FILE ...])
set(CANDLES_WEB_PAGE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/web_page.html)
set(CANDLES_WEB_LINK_OPTIONS
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  # exit() flushes standard output and error and calls the page's onExit.
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
)

function(candles_web_page target)
  cmake_parse_arguments(PAGE "" "" "FILES;DEPENDS" ${ARGN})
  set(options ${CANDLES_WEB_LINK_OPTIONS})
  foreach(file ${PAGE_FILES})
    list(APPEND options "SHELL:--preload-file ${file}")
  endforeach()
  target_link_options(${target} PRIVATE ${options})
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  if(PAGE_DEPENDS)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PAGE_DEPENDS})
  endif()
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    set(dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  endif()
  set(PROGRAM ${target})
  configure_file(${CANDLES_WEB_PAGE_TEMPLATE} ${dir}/${target}.html @ONLY)
endfunction()
