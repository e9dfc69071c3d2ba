# The desktop shell: `sorvel_app` (commands, state, page assets; no GTK, so
# its tests run without a display) and `sorvel_app_host` (the GTK + WebKitGTK
# host), linked into the editor's programs only. The core library never sees either.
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

# The editor page, embedded as the set "page": a build step (cmake/page_step.cmake)
# builds ui/dist when missing and packs each file Brotli-compressed. It runs
# only when a program that shows the page is built, so the command line alone
# builds without Node.js.
add_executable(sorvel_brotli_pack src/app/build/brotli_pack.cpp)
target_link_libraries(sorvel_brotli_pack PRIVATE PkgConfig::APP_BROTLI)

set(UI_DIST "${CMAKE_CURRENT_SOURCE_DIR}/ui/dist")
file(GLOB PAGE_ASSETS CONFIGURE_DEPENDS "${UI_DIST}/index.html" "${UI_DIST}/assets/*")
set(page_out "${CMAKE_CURRENT_BINARY_DIR}/generated")
add_custom_command(OUTPUT "${page_out}/page.stamp"
  BYPRODUCTS "${page_out}/embedded_page.S" "${page_out}/embedded_page.cpp"
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DPACK=$<TARGET_FILE:sorvel_brotli_pack>
          -DOUT=${page_out} -DSTAMP=${page_out}/page.stamp -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/page_step.cmake
  DEPENDS sorvel_brotli_pack ${PAGE_ASSETS} cmake/page_step.cmake cmake/embed.cmake
  VERBATIM)
add_custom_target(sorvel_page DEPENDS "${page_out}/page.stamp")
sorvel_embed_library(sorvel_app page "${page_out}/embedded_page.S" "${page_out}/embedded_page.cpp")
add_dependencies(sorvel_embed_page sorvel_page)

# The editor, started by `sorvel` from the same folder.
add_executable(sorvel_editor src/main/editor_main.cpp)
set_target_properties(sorvel_editor PROPERTIES OUTPUT_NAME sorvel-editor)
target_link_libraries(sorvel_editor PRIVATE sorvel_app_host)
add_dependencies(sorvel_editor sorvel_reader)
target_link_libraries(sorvel_tests PRIVATE sorvel_app)

# The same program with the test hook that runs a script inside the page
# (SORVEL_TEST_SCRIPT), for the window tests only: the shipped program has no
# such door.
add_library(sorvel_app_host_testing STATIC ${APP_HOST_SOURCES})
target_compile_definitions(sorvel_app_host_testing PRIVATE SORVEL_TEST_HOOKS=1)
target_link_libraries(sorvel_app_host_testing PUBLIC sorvel_app PkgConfig::APP_GTK)
add_executable(sorvel_editor_testing src/main/editor_main.cpp)
set_target_properties(sorvel_editor_testing PROPERTIES OUTPUT_NAME sorvel-editor-testing)
target_link_libraries(sorvel_editor_testing PRIVATE sorvel_app_host_testing)
add_dependencies(sorvel_editor_testing sorvel_reader)
sorvel_launcher(sorvel_testing sorvel-editor-testing)
set_property(SOURCE tests/support/build_paths.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  SORVEL_TESTING_BINARY="$<TARGET_FILE:sorvel_testing>"
  SORVEL_EDITOR_BINARY="$<TARGET_FILE:sorvel_editor>"
  SORVEL_EDITOR_TESTING_BINARY="$<TARGET_FILE:sorvel_editor_testing>")
add_dependencies(sorvel_tests sorvel_testing sorvel_editor sorvel_editor_testing)
