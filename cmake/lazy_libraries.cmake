# FFmpeg and curl are loaded when first used (src/util/lazy/), so a command that
# needs neither never maps them and their hundred-odd dependencies. Only their
# headers are needed to build; no program links them.
pkg_check_modules(LAZY_LIBS REQUIRED libavformat libavcodec libavutil libswscale libswresample libcurl)
add_library(sorvel_lazy_libraries INTERFACE)
target_include_directories(sorvel_lazy_libraries INTERFACE ${LAZY_LIBS_INCLUDE_DIRS})
target_compile_options(sorvel_lazy_libraries INTERFACE ${LAZY_LIBS_CFLAGS_OTHER})
target_link_libraries(sorvel_lazy_libraries INTERFACE ${CMAKE_DL_LIBS})
