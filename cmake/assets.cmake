# Fonts built into the executable, in the registry's order (the first is the
# default family).
#
# The assembler is enabled here at directory scope: enabling a language
# inside a function leaves its rule variables unset for the generator.
enable_language(ASM)

# The embedded set registers itself through a static object that nothing
# references, so inside the static library the linker would drop it. The set
# lives in an object library instead whose objects go straight onto the link
# line of everything that links sorvel_core.
add_library(sorvel_fonts OBJECT)
target_include_directories(sorvel_fonts PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
# Absolute paths: the files are also the object's build dependencies, which
# the generator would otherwise look up relative to the build folder.
sorvel_embed(sorvel_fonts fonts
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Anton-Regular.ttf
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/BebasNeue-Regular.ttf
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Oswald-Variable.ttf
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/ArchivoBlack-Regular.ttf
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Teko-Variable.ttf
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Montserrat-Variable.ttf
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Poppins-Regular.ttf
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/Pacifico-Regular.ttf)
target_sources(sorvel_core INTERFACE $<TARGET_OBJECTS:sorvel_fonts>)
