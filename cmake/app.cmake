# The desktop shell: `sorvel_app` (commands, state, page assets; no GTK, so
# its tests run without a display) and `sorvel_app_host` (the GTK + WebKitGTK
# host), linked into the executable only. The core library never sees either.
pkg_check_modules(APP_GTK REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
pkg_check_modules(APP_BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
file(GLOB APP_HOST_SOURCES CONFIGURE_DEPENDS src/app/host/*.cpp)

add_library(sorvel_app STATIC ${APP_SOURCES})

# The publisher's release server and updater signing key (a minisign public
# key, 152 Base64 characters): settings, so a release build sets its own.
set(SORVEL_UPDATE_ENDPOINT "https://releases.sorvel.app/sorvel/{{target}}/{{arch}}/{{current_version}}"
    CACHE STRING "Update check endpoint template")
set(SORVEL_UPDATE_PUBKEY "RWRTT1JWRUwtVVBEQVRFLUtFWS1QTEFDRUhPTERFUi0wMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMA=="
    CACHE STRING "Updater minisign public key")
set_source_files_properties(src/app/config.cpp PROPERTIES COMPILE_DEFINITIONS
  "SORVEL_UPDATE_ENDPOINT=\"${SORVEL_UPDATE_ENDPOINT}\";SORVEL_UPDATE_PUBKEY=\"${SORVEL_UPDATE_PUBKEY}\"")
target_link_libraries(sorvel_app PUBLIC sorvel_core PkgConfig::APP_BROTLI)

add_library(sorvel_app_host STATIC ${APP_HOST_SOURCES})
target_link_libraries(sorvel_app_host PUBLIC sorvel_app PkgConfig::APP_GTK)

# The editor page: built into ui/dist when missing, each file stored
# Brotli-compressed and embedded as the set "page".
set(UI_DIST "${CMAKE_CURRENT_SOURCE_DIR}/ui/dist")
if(NOT EXISTS "${UI_DIST}/index.html")
  message(STATUS "Building the editor page (scripts/ui.sh build)")
  execute_process(COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/ui.sh" build
                  WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" RESULT_VARIABLE ui_rc)
  if(NOT ui_rc EQUAL 0)
    message(FATAL_ERROR "building the editor page failed")
  endif()
endif()
file(GLOB PAGE_ASSETS CONFIGURE_DEPENDS "${UI_DIST}/assets/*")
set(PAGE_FILES "${UI_DIST}/index.html" ${PAGE_ASSETS})

add_executable(sorvel_brotli_pack src/app/build/brotli_pack.cpp)
target_link_libraries(sorvel_brotli_pack PRIVATE PkgConfig::APP_BROTLI)

set(PAGE_BR "")
foreach(f ${PAGE_FILES})
  get_filename_component(name "${f}" NAME)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/generated/page/${name}.br")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/generated/page"
    COMMAND sorvel_brotli_pack "${f}" "${out}"
    DEPENDS "${f}" sorvel_brotli_pack VERBATIM)
  list(APPEND PAGE_BR "${out}")
endforeach()
add_custom_target(sorvel_page_br DEPENDS ${PAGE_BR})
sorvel_embed(sorvel_app page ${PAGE_BR})
add_dependencies(sorvel_embed_page sorvel_page_br)

target_link_libraries(sorvel PRIVATE sorvel_app_host)
target_link_libraries(sorvel_tests PRIVATE sorvel_app)

# The same program with the test hook that runs a script inside the page
# (SORVEL_TEST_SCRIPT), for the window tests only: the shipped program has no
# such door.
add_library(sorvel_app_host_testing STATIC ${APP_HOST_SOURCES})
target_compile_definitions(sorvel_app_host_testing PRIVATE SORVEL_TEST_HOOKS=1)
target_link_libraries(sorvel_app_host_testing PUBLIC sorvel_app PkgConfig::APP_GTK)
add_executable(sorvel_testing src/main/main.cpp)
target_link_libraries(sorvel_testing PRIVATE sorvel_core sorvel_app_host_testing)
set_property(SOURCE tests/support/build_paths.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  SORVEL_TESTING_BINARY="$<TARGET_FILE:sorvel_testing>")
add_dependencies(sorvel_tests sorvel_testing)
