# Build step of the editor page (cmake -P, from cmake/app.cmake): builds ui/dist
# when it is missing, so only a build of the editor needs Node.js, then packs
# each file with Brotli and writes the sources that embed them as the set "page".
#   -DSOURCE_DIR=<tree> -DPACK=<sorvel_brotli_pack> -DOUT=<generated folder> -DSTAMP=<file>
include("${CMAKE_CURRENT_LIST_DIR}/embed.cmake")

set(dist "${SOURCE_DIR}/ui/dist")
if(NOT EXISTS "${dist}/index.html")
  message(STATUS "Building the editor page (scripts/ui.sh build)")
  execute_process(COMMAND "${SOURCE_DIR}/scripts/ui.sh" build WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the editor page failed")
  endif()
endif()

file(GLOB assets "${dist}/assets/*")
set(packed "")
foreach(f "${dist}/index.html" ${assets})
  get_filename_component(name "${f}" NAME)
  set(br "${OUT}/page/${name}.br")
  if(NOT EXISTS "${br}" OR "${f}" IS_NEWER_THAN "${br}")
    file(MAKE_DIRECTORY "${OUT}/page")
    execute_process(COMMAND "${PACK}" "${f}" "${br}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "packing ${f} failed")
    endif()
  endif()
  list(APPEND packed "${br}")
endforeach()
sorvel_embed_sources(page "${OUT}/embedded_page.S" "${OUT}/embedded_page.cpp" ${packed})
file(TOUCH "${STAMP}")
